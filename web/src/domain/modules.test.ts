import { afterEach, expect, it } from "vitest";
import { isModuleOn, isSwitchedOff, moduleState } from "./modules";
import { useNetworkSwitch } from "./network";
import { useSettingsStore, useSettingsUnreadable } from "./settings";

const store = (texts: Record<string, string>) =>
  useSettingsStore.setState(new Map(Object.entries(texts)), true);

afterEach(() => {
  store({});
  useNetworkSwitch.setState({ enabled: undefined, unreadable: undefined });
  useSettingsUnreadable.setState(false, true);
});

it("follows the network's own multi-device switch once it has answered, whatever text is stored", () => {
  store({ "lan.enabled": "false" });
  expect(moduleState("devices")).toEqual({ state: "unknown" });
  expect(isModuleOn("devices")).toBe(false);

  useNetworkSwitch.setState({ enabled: true });
  expect(moduleState("devices")).toEqual({ state: "on" });
  expect(isModuleOn("devices")).toBe(true);

  useNetworkSwitch.setState({ enabled: undefined, unreadable: "lan settings unreadable" });
  expect(moduleState("devices")).toEqual({ state: "unknown", unreadable: "lan settings unreadable" });
});

it("knows no switch kept in the settings while they could not be read again", () => {
  store({ "inventory.enabled": "true" });
  expect(moduleState("inventory")).toEqual({ state: "on" });
  useSettingsUnreadable.setState(true, true);
  expect(moduleState("inventory")).toEqual({ state: "unknown", unreadable: "venue config unreadable" });
});

// Only a module that its own switch keeps off is sent to Modules: switching on one that the venue's country or
// currency keeps off changes nothing, and its page says so itself.
it.each<[string, Record<string, string>, boolean]>([
  ["switched on in lari", { "b2b.enabled": "true", "venue.country": "GE", "venue.currency": "GEL" }, false],
  ["switched off in lari", { "b2b.enabled": "false", "venue.country": "GE", "venue.currency": "GEL" }, true],
  ["switched on in euro", { "b2b.enabled": "true", "venue.country": "GE", "venue.currency": "EUR" }, false],
  ["switched off in euro", { "b2b.enabled": "false", "venue.country": "GE", "venue.currency": "EUR" }, false],
  ["switched on elsewhere", { "b2b.enabled": "true", "venue.country": "DE", "venue.currency": "GEL" }, false],
])("the Revenue Service %s is sent to Modules: %s", (_, texts, off) => {
  store(texts);
  expect(isSwitchedOff("b2b")).toBe(off);
});

it("sends a module without a country of its own to Modules while its switch is off", () => {
  store({ "inventory.enabled": "false", "venue.currency": "EUR" });
  expect(isSwitchedOff("inventory")).toBe(true);
  store({ "inventory.enabled": "true" });
  expect(isSwitchedOff("inventory")).toBe(false);
});
