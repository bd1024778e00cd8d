// The venue's optional features and whether each is switched on.

import { catalogLanguages } from "./catalog/languages";
import { asList, parseJson } from "./documents";
import { useNetworkSwitch } from "./network";
import { getSetting, storedText, useSettingsStore, useSettingsUnreadable } from "./settings";
import { venue } from "./venue/settings";

const isTrue = (key: string) => storedText(key)?.trim() === "true";

function isFloorOn() {
  const hasTables = asList(parseJson(storedText("tables"))).length > 0;
  return isTrue("floor.enabled") || (storedText("floor.enabled") !== "false" && hasTables);
}

export const MODULE_CATEGORIES = [
  "country",
  "guests",
  "kitchen",
  "channels",
  "stock",
  "catalog",
  "compliance",
  "devices",
] as const;

export type ModuleCategory = (typeof MODULE_CATEGORIES)[number];

export interface ModuleFacts {
  category: ModuleCategory;
  /** The setting that holds its switch. Without one it is switched on from its own page. */
  key?: string;
  /** When it is on by another rule than that its setting is "true". */
  isOn?: () => boolean;
  /** For a switch that lives elsewhere than the settings: how it last answered, or why it could not. */
  answer?: () => { on?: boolean; unreadable?: string };
  requires?: "inventory";
  countries?: readonly string[];
  currencies?: readonly string[];
}

const CATALOGUE = {
  cameras: { category: "devices", key: "cameras.enabled" },
  customers: { category: "guests", key: "customers.enabled" },
  delivery: { category: "channels", key: "intake.enabled" },
  devices: {
    category: "devices",
    key: "lan.enabled",
    // The network's own switch. Before it has answered, the stored one is the best guess there is.
    isOn: () => useNetworkSwitch.getState().enabled ?? isTrue("lan.enabled"),
    answer: () => {
      const { enabled, unreadable } = useNetworkSwitch.getState();
      return { on: enabled, unreadable };
    },
  },
  agent: { category: "devices", key: "agent.enabled" },
  b2b: {
    category: "compliance",
    key: "b2b.enabled",
    isOn: () =>
      isTrue("b2b.enabled") && getSetting(venue.country) === "GE" && getSetting(venue.currency) === "GEL",
    countries: ["GE"],
    currencies: ["GEL"],
  },
  email: { category: "guests", key: "email.enabled" },
  floor: { category: "guests", key: "floor.enabled", isOn: isFloorOn },
  inventory: { category: "stock", key: "inventory.enabled" },
  purchasing: { category: "stock", key: "purchasing.enabled", requires: "inventory" },
  costing: { category: "stock", key: "costing.enabled", requires: "inventory" },
  kiosk: { category: "channels", key: "kiosk.enabled" },
  packaging: { category: "catalog", key: "packaging.enabled" },
  languages: { category: "catalog", isOn: () => getSetting(catalogLanguages).length > 1 },
  reservations: { category: "guests", key: "reservations.enabled" },
  scanning: { category: "devices", key: "scan.enabled" },
  scale: { category: "devices", key: "scale.enabled" },
  stations: {
    category: "kitchen",
    key: "stations.enabled",
    isOn: () => (storedText("stations.enabled") ?? storedText("kds.enabled")) !== "false",
  },
  supply: { category: "stock", key: "supply.enabled", countries: ["GE"] },
} satisfies Record<string, ModuleFacts>;

export type ModuleId = keyof typeof CATALOGUE;

export const MODULES: Record<ModuleId, ModuleFacts> = CATALOGUE;

export const MODULE_IDS = Object.keys(MODULES) as ModuleId[];

export function isModuleOn(id: ModuleId): boolean {
  const { isOn, key = "" } = MODULES[id];
  return isOn ? isOn() : isTrue(key);
}

export type ModuleState = "on" | "off" | "unknown";

/** Unknown while its switch cannot be read, with the reason. */
export function moduleState(id: ModuleId): { state: ModuleState; unreadable?: string } {
  const { answer } = MODULES[id];
  if (answer) {
    const { on, unreadable } = answer();
    return on === undefined ? { state: "unknown", unreadable } : { state: on ? "on" : "off" };
  }
  if (useSettingsUnreadable.getState()) return { state: "unknown", unreadable: "venue config unreadable" };
  return { state: isModuleOn(id) ? "on" : "off" };
}

/** Draws again whenever a switch may have moved, wherever it is kept. */
export function useModuleSwitches(): void {
  useNetworkSwitch((network) => network.enabled);
  useNetworkSwitch((network) => network.unreadable);
  useSettingsUnreadable();
  useSettingsStore();
}

export function useModule(id: ModuleId): boolean {
  useNetworkSwitch((network) => network.enabled);
  return useSettingsStore(() => isModuleOn(id));
}
