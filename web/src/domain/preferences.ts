// This device's own preferences. They never leave it.

import { create } from "zustand";
import { getItem, removeItem, setItem } from "@/native/store";
import { asFields, type Fields, isFields } from "./json-readers";
import type { DateFormat, TimeFormat } from "./venue/locale";

const PREFERENCES_KEY = "user_preferences";
const OLD_DATE_TIME_KEY = "date_time_preferences";

export interface Preferences {
  dateTime: { dateFormat: "venue" | "system" | DateFormat; timeFormat: "venue" | "system" | TimeFormat };
  display: {
    startFullscreen: boolean;
    fontScale: number;
    settingsNav: "grid" | "compact" | "rail";
    showTradingDay: boolean;
    tradingDayLookahead: number;
    keepScreenAwake?: boolean;
    showStatusBar?: boolean;
  };
  appearance: { themeMode: "system" | "light" | "dark" };
  /** "venue", "system" or a language code. */
  language: string;
  register: {
    enabled: boolean;
    dayCutoffHour: number;
    discrepancyThreshold: number;
    requirePinToClose: boolean;
  };
  pages: {
    orderEntry: { catalogView?: "cards" | "compact" | "list" };
    kds: { ticketDensity?: "roomy" | "normal" | "tight"; laneLayout?: "columns" | "stacked" };
    floor: Fields;
    settings: { lastPage?: string; resume?: boolean };
  };
  reports: { defaultRange: string; showHolidays: boolean; excludeHolidaysFromAverages: boolean };
}

type Patch<T> = T extends object ? { [Key in keyof T]?: Patch<T[Key]> } : T;

const DEFAULT_PREFERENCES: Preferences = {
  dateTime: { dateFormat: "venue", timeFormat: "venue" },
  display: {
    startFullscreen: true,
    fontScale: 18,
    settingsNav: "grid",
    showTradingDay: false,
    tradingDayLookahead: 3,
  },
  appearance: { themeMode: "system" },
  language: "venue",
  register: { enabled: false, dayCutoffHour: 0, discrepancyThreshold: 5, requirePinToClose: true },
  pages: { orderEntry: {}, kds: {}, floor: {}, settings: {} },
  reports: { defaultRange: "last7", showHolidays: true, excludeHolidaysFromAverages: true },
};

export const usePreferences = create<Preferences>(() => DEFAULT_PREFERENCES);

/** Merges groups field by field. A field patched with `undefined` is unset; a group never is. */
function merge<T extends object>(base: T, patch: unknown): T {
  const merged = { ...base } as Fields;
  for (const [key, value] of Object.entries(asFields(patch))) {
    const current = merged[key];
    merged[key] = isFields(current) ? merge(current, value) : value;
  }
  return merged as T;
}

async function readStored(): Promise<Preferences> {
  const stored = await getItem(PREFERENCES_KEY);
  if (stored !== undefined) return merge(DEFAULT_PREFERENCES, stored);

  const dateTime = await getItem(OLD_DATE_TIME_KEY);
  const preferences = merge(DEFAULT_PREFERENCES, { dateTime });
  await setItem(PREFERENCES_KEY, preferences);
  if (dateTime !== undefined) await removeItem(OLD_DATE_TIME_KEY);
  return preferences;
}

export async function loadPreferences(): Promise<Preferences> {
  usePreferences.setState(await readStored());
  return usePreferences.getState();
}

let lastSave = Promise.resolve();

/** Takes effect at once. Saves go one after another, each onto what any window of the device last stored. */
export async function updatePreferences(patch: Patch<Preferences>): Promise<Preferences> {
  usePreferences.setState((preferences) => merge(preferences, patch));
  lastSave = lastSave.then(async () => setItem(PREFERENCES_KEY, merge(await readStored(), patch)));
  await lastSave;
  return usePreferences.getState();
}
