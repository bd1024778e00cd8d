// The periods that reports look at. All dates are business dates, and both ends belong to a range.

import { addDays, daysBetween } from "@/domain/calendar";
import type { DateRange } from "@/ui";

/** Those that follow from today's date. */
export const ROLLING_PRESETS = ["today", "yesterday", "last7", "last30", "month"] as const;
export type RollingPreset = (typeof ROLLING_PRESETS)[number];
export type Preset = RollingPreset | "custom" | "all";

export interface Range extends DateRange {
  preset: Preset;
}

const MAX_CHARTED_DAYS = 400;

export function rollingRange(preset: RollingPreset, today: string): Range {
  const from = {
    today,
    yesterday: addDays(today, -1),
    last7: addDays(today, -6),
    last30: addDays(today, -29),
    month: `${today.slice(0, 8)}01`,
  }[preset];
  return { preset, from, to: preset === "yesterday" ? from : today };
}

/** Every date of the range, or as many of its last as a chart can hold. */
export function chartedDates({ from, to }: DateRange): string[] {
  const length = Math.min(daysBetween(from, to) + 1, MAX_CHARTED_DAYS);
  return Array.from({ length }, (_, index) => addDays(to, index + 1 - length));
}

/** The clock hours of a business date, in the order in which they pass. */
export function hoursOfDay(rolloverHour: number): number[] {
  return Array.from({ length: 24 }, (_, index) => (rolloverHour + index) % 24);
}
