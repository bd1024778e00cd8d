// A week of ranges as the platform takes it: one window per range, closing on the next day past midnight.

import type { OpeningWindow } from "@/domain/external-order/listing-hours";
import type { WeeklyRange } from "@/domain/venue/opening-hours";

const DAY_NAMES = ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"] as const;

export function windowsOfRanges(ranges: readonly WeeklyRange[]): OpeningWindow[] {
  return ranges.map(({ day, open, close }) => ({
    openingDay: DAY_NAMES[day] ?? "MONDAY",
    openingTime: open,
    closingDay: DAY_NAMES[close < open ? (day + 1) % 7 : day] ?? "MONDAY",
    closingTime: close,
  }));
}
