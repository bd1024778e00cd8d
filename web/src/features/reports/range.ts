// The periods that reports look at. All dates are business dates, and both ends belong to a range.

import { addDays, daysBetween } from "@/domain/calendar";
import { ROLLING_RANGES, type RollingRange, rollingDates } from "@/domain/rolling-ranges";
import type { DateRange } from "@/ui";

/** Those that follow from today's date. */
export const ROLLING_PRESETS = ROLLING_RANGES;
export type RollingPreset = RollingRange;
export type Preset = RollingPreset | "custom" | "all";

export interface Range extends DateRange {
  preset: Preset;
}

const MAX_CHARTED_DAYS = 400;

export function rollingRange(preset: RollingPreset, today: string): Range {
  return { preset, ...rollingDates(preset, today) };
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
