// The date formats in force: this device's choice, else the venue's.

import { useEffect, useState } from "react";
import { createDateFormatter, type DateFormats, type DateFormatter } from "./date-formats";
import { usePreferences } from "./preferences";
import { getSetting, useSettingsStore } from "./settings";
import { venueLocale } from "./venue/locale";
import { venue } from "./venue/settings";

const formatters = new Map<string, DateFormatter>();

export function dates(): DateFormatter {
  const device = usePreferences.getState().dateTime;
  const locale = getSetting(venueLocale);
  const formats: DateFormats = {
    dateFormat: device.dateFormat === "venue" ? locale.dateFormat : device.dateFormat,
    timeFormat: device.timeFormat === "venue" ? locale.timeFormat : device.timeFormat,
    timeZone: getSetting(venue.timezone) || undefined,
  };
  const key = Object.values(formats).join();
  const formatter = formatters.get(key) ?? createDateFormatter(formats);
  formatters.set(key, formatter);
  return formatter;
}

export function useDates(): DateFormatter {
  usePreferences((preferences) => preferences.dateTime);
  return useSettingsStore(() => dates());
}

/**
 * Runs `work` as soon as the component is drawn, then every `everyMs` for as long as it stays. A new `work`
 * starts again, so it is a function that stays the same: one of its module.
 */
export function useEvery(everyMs: number, work: () => unknown) {
  useEffect(() => {
    void work();
    const timer = setInterval(work, everyMs);
    return () => clearInterval(timer);
  }, [everyMs, work]);
}

/** The time in milliseconds, for clocks and ages. */
export function useNow(everyMs = 10_000): number {
  const [now, setNow] = useState(Date.now);
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), everyMs);
    return () => clearInterval(timer);
  }, [everyMs]);
  return now;
}
