import { expect, it } from "vitest";
import { type HoldReason, holdReason, isSwitchHeld } from "./module-switch";
import { MODULE_IDS, type ModuleId } from "./modules";

it.each<[ModuleId, ModuleId[], string, string, HoldReason | undefined]>([
  ["inventory", ["inventory", "costing"], "PT", "EUR", "required_by"],
  ["inventory", ["inventory"], "PT", "EUR", undefined],
  ["costing", [], "PT", "EUR", "requires"],
  ["supply", [], "", "GEL", "country_unset"],
  ["supply", [], "PT", "EUR", "unavailable"],
  ["supply", ["supply"], "PT", "EUR", "elsewhere"],
  ["b2b", [], "GE", "USD", "currency"],
  ["b2b", [], "GE", "GEL", undefined],
])("%s, with %j on in %s and %s, is held by %s", (id, on, country, currency, reason) => {
  expect(holdReason(id, { isOn: (each) => on.includes(each), shown: MODULE_IDS, country, currency })).toBe(
    reason,
  );
});

it("holds a module whose switch could not be read, before anything else and whichever way it stands", () => {
  const circumstances = { shown: MODULE_IDS, country: "PT", currency: "EUR", isKnown: () => false };
  expect(holdReason("inventory", { ...circumstances, isOn: () => true })).toBe("unknown");
  expect(holdReason("supply", { ...circumstances, isOn: () => false })).toBe("unknown");
  expect(isSwitchHeld("unknown", true)).toBe(true);
  expect(isSwitchHeld("unknown", false)).toBe(true);
});
