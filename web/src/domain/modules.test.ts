import { afterEach, expect, it } from "vitest";
import { isModuleOn, moduleState } from "./modules";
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
