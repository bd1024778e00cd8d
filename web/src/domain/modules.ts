// The venue's optional features and whether each is switched on.

import { catalogLanguages } from "./catalog/languages";
import { asList, parseJson } from "./documents";
import { getSetting, storedText, useSettingsStore } from "./settings";
import { venue } from "./venue/settings";

const isTrue = (key: string) => storedText(key)?.trim() === "true";

function isFloorOn() {
  const hasTables = asList(parseJson(storedText("tables"))).length > 0;
  return isTrue("floor.enabled") || (storedText("floor.enabled") !== "false" && hasTables);
}

const MODULES = {
  agent: () => isTrue("agent.enabled"),
  b2b: () =>
    isTrue("b2b.enabled") && getSetting(venue.country) === "GE" && getSetting(venue.currency) === "GEL",
  cameras: () => isTrue("cameras.enabled"),
  costing: () => isTrue("costing.enabled"),
  customers: () => isTrue("customers.enabled"),
  delivery: () => isTrue("intake.enabled"),
  devices: () => isTrue("lan.enabled"),
  email: () => isTrue("email.enabled"),
  floor: isFloorOn,
  inventory: () => isTrue("inventory.enabled"),
  kiosk: () => isTrue("kiosk.enabled"),
  languages: () => getSetting(catalogLanguages).length > 1,
  packaging: () => isTrue("packaging.enabled"),
  purchasing: () => isTrue("purchasing.enabled"),
  reservations: () => isTrue("reservations.enabled"),
  scale: () => isTrue("scale.enabled"),
  scanning: () => isTrue("scan.enabled"),
  stations: () => (storedText("stations.enabled") ?? storedText("kds.enabled")) !== "false",
  supply: () => isTrue("supply.enabled"),
} satisfies Record<string, () => boolean>;

export type ModuleId = keyof typeof MODULES;

export const MODULE_IDS = Object.keys(MODULES) as ModuleId[];

export function isModuleOn(id: ModuleId): boolean {
  return MODULES[id]();
}

export function useModule(id: ModuleId): boolean {
  return useSettingsStore(() => isModuleOn(id));
}
