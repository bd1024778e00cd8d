// The venue's optional features and whether each is switched on.

import { readSetting, type SwitchSetting } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { catalogLanguages } from "./catalog/languages";
import { useNetworkSwitch } from "./network";
import { getSetting, storedText, useSettingsStore, useSettingsUnreadable } from "./settings";
import { venue } from "./venue/settings";

/** On for "true" alone, as the native side reads a switch. */
const isTrue = (setting: SwitchSetting) => storedText(setting)?.trim() === "true";

function isFloorOn() {
  const hasTables = readSetting(venueSettings.tables, storedText(venueSettings.tables)).length > 0;
  const setting = venueSettings.floorEnabled;
  return isTrue(setting) || (storedText(setting) !== "false" && hasTables);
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
  setting?: SwitchSetting;
  /** When it is on by another rule than that its setting is "true". */
  isOn?: () => boolean;
  /** For a switch that lives elsewhere than the settings: how it last answered, or why it could not. */
  answer?: () => { on?: boolean; unreadable?: string };
  requires?: "inventory";
  countries?: readonly string[];
  currencies?: readonly string[];
  /** It speaks to the country's authority, whose mark it carries where it is available. */
  authority?: boolean;
}

const CATALOGUE = {
  cameras: { category: "devices", setting: venueSettings.camerasEnabled },
  customers: { category: "guests", setting: venueSettings.customersEnabled },
  delivery: { category: "channels", setting: venueSettings.intakeEnabled },
  devices: {
    category: "devices",
    setting: venueSettings.lanEnabled,
    // The network's own switch. Before it has answered, the stored one is the best guess there is.
    isOn: () => useNetworkSwitch.getState().enabled ?? isTrue(venueSettings.lanEnabled),
    answer: () => {
      const { enabled, unreadable } = useNetworkSwitch.getState();
      return { on: enabled, unreadable };
    },
  },
  agent: { category: "devices", setting: venueSettings.agentEnabled },
  b2b: {
    category: "compliance",
    setting: venueSettings.b2bEnabled,
    isOn: () =>
      isTrue(venueSettings.b2bEnabled) &&
      getSetting(venue.country) === "GE" &&
      getSetting(venue.currency) === "GEL",
    countries: ["GE"],
    currencies: ["GEL"],
    authority: true,
  },
  email: { category: "guests", setting: venueSettings.emailEnabled },
  floor: { category: "guests", setting: venueSettings.floorEnabled, isOn: isFloorOn },
  inventory: { category: "stock", setting: venueSettings.inventoryEnabled },
  purchasing: { category: "stock", setting: venueSettings.purchasingEnabled, requires: "inventory" },
  costing: { category: "stock", setting: venueSettings.costingEnabled, requires: "inventory" },
  kiosk: { category: "channels", setting: venueSettings.kioskEnabled },
  packaging: { category: "catalog", setting: venueSettings.packagingEnabled },
  languages: { category: "catalog", isOn: () => getSetting(catalogLanguages).length > 1 },
  reservations: { category: "guests", setting: venueSettings.reservationsEnabled },
  scanning: { category: "devices", setting: venueSettings.scanEnabled },
  scale: { category: "devices", setting: venueSettings.scaleEnabled },
  stations: {
    category: "kitchen",
    setting: venueSettings.stationsEnabled,
    isOn: () =>
      (storedText(venueSettings.stationsEnabled) ?? storedText(venueSettings.kdsEnabled)) !== "false",
  },
  supply: { category: "stock", setting: venueSettings.supplyEnabled, countries: ["GE"] },
} satisfies Record<string, ModuleFacts>;

export type ModuleId = keyof typeof CATALOGUE;

export const MODULES: Record<ModuleId, ModuleFacts> = CATALOGUE;

export const MODULE_IDS = Object.keys(MODULES) as ModuleId[];

export function isModuleOn(id: ModuleId): boolean {
  const { isOn, setting } = MODULES[id];
  return isOn ? isOn() : setting !== undefined && isTrue(setting);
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

/** Whether the venue's country or currency keeps it off, whatever its switch says. */
export function isKeptOffByPlace(id: ModuleId): boolean {
  const { countries, currencies } = MODULES[id];
  return (
    (countries !== undefined && !countries.includes(getSetting(venue.country))) ||
    (currencies !== undefined && !currencies.includes(getSetting(venue.currency)))
  );
}

/** Off, and switching it on under Modules is what would change that. */
export function isSwitchedOff(id: ModuleId): boolean {
  return moduleState(id).state === "off" && !isKeptOffByPlace(id);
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
