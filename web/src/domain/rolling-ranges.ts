// The periods that end with today's business date, as reports, the order list and the platforms' analytics offer them.

import type { DateRange } from "@/base/dates";
import { addDays } from "./calendar";

export const ROLLING_RANGES = ["today", "yesterday", "last7", "last30", "month"] as const;
export type RollingRange = (typeof ROLLING_RANGES)[number];

/** The business dates of the period, both ends included; each but yesterday ends today. */
export function rollingDates(range: RollingRange, today: string): DateRange {
  const from = {
    today,
    yesterday: addDays(today, -1),
    last7: addDays(today, -6),
    last30: addDays(today, -29),
    month: `${today.slice(0, 8)}01`,
  }[range];
  return { from, to: range === "yesterday" ? from : today };
}
