// The venue's optional features and whether each is switched on.

import { venueSettings } from "@/native/settings.gen";
import { catalogLanguages } from "./catalog/languages";
import { asList, parseJson } from "./documents";
import { useNetworkSwitch } from "./network";
import { getSetting, storedText, useSettingsStore, useSettingsUnreadable } from "./settings";
import { venue } from "./venue/settings";

/** A module's switch by the key its facts name: on for "true" alone, as the native side reads it. */
const isTrue = (key: string) => useSettingsStore.getState().get(key)?.trim() === "true";

function isFloorOn() {
  const hasTables = asList(parseJson(storedText(venueSettings.tables))).length > 0;
  const setting = venueSettings.floorEnabled;
  return isTrue(setting.key) || (storedText(setting) !== "false" && hasTables);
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
  cameras: { category: "devices", key: venueSettings.camerasEnabled.key },
  customers: { category: "guests", key: venueSettings.customersEnabled.key },
  delivery: { category: "channels", key: venueSettings.intakeEnabled.key },
  devices: {
    category: "devices",
    key: venueSettings.lanEnabled.key,
    // The network's own switch. Before it has answered, the stored one is the best guess there is.
    isOn: () => useNetworkSwitch.getState().enabled ?? isTrue(venueSettings.lanEnabled.key),
    answer: () => {
      const { enabled, unreadable } = useNetworkSwitch.getState();
      return { on: enabled, unreadable };
    },
  },
  agent: { category: "devices", key: venueSettings.agentEnabled.key },
  b2b: {
    category: "compliance",
    key: venueSettings.b2bEnabled.key,
    isOn: () =>
      isTrue(venueSettings.b2bEnabled.key) &&
      getSetting(venue.country) === "GE" &&
      getSetting(venue.currency) === "GEL",
    countries: ["GE"],
    currencies: ["GEL"],
  },
  email: { category: "guests", key: venueSettings.emailEnabled.key },
  floor: { category: "guests", key: venueSettings.floorEnabled.key, isOn: isFloorOn },
  inventory: { category: "stock", key: venueSettings.inventoryEnabled.key },
  purchasing: { category: "stock", key: venueSettings.purchasingEnabled.key, requires: "inventory" },
  costing: { category: "stock", key: venueSettings.costingEnabled.key, requires: "inventory" },
  kiosk: { category: "channels", key: venueSettings.kioskEnabled.key },
  packaging: { category: "catalog", key: venueSettings.packagingEnabled.key },
  languages: { category: "catalog", isOn: () => getSetting(catalogLanguages).length > 1 },
  reservations: { category: "guests", key: venueSettings.reservationsEnabled.key },
  scanning: { category: "devices", key: venueSettings.scanEnabled.key },
  scale: { category: "devices", key: venueSettings.scaleEnabled.key },
  stations: {
    category: "kitchen",
    key: venueSettings.stationsEnabled.key,
    isOn: () =>
      (storedText(venueSettings.stationsEnabled) ?? storedText(venueSettings.kdsEnabled)) !== "false",
  },
  supply: { category: "stock", key: venueSettings.supplyEnabled.key, countries: ["GE"] },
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
