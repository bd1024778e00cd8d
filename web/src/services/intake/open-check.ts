// The open check: the listings that should be trading now by their hours, but that the platform has not
// confirmed open, and those still open after closing time.

import { MINUTES_PER_DAY } from "@/domain/calendar";
import { isInHours, type WeekInterval } from "@/domain/external-order/listing-hours";
import { instantOf, wallClockAt } from "@/domain/external-order/zone-clock";
import { asFields, asText } from "@/domain/json-readers";
import type { ListingRow } from "./listing-status";

/** The device entry that holds the listings dismissed for a business date. */
export const DISMISSED_ENTRY = "intake_open_check_dismissed";
/** Fired in this window after the dismissals change, so that every open check reads them again. */
export const DISMISSED_EVENT = "tessaron:open-check-dismissed";

export type OpenCheckReason = "closed" | "unconfirmed" | "unknown" | "past_close";

export interface OpenCheckItem {
  row: ListingRow;
  reason: OpenCheckReason;
  /** When the platform last said so, for the reasons that name a time. */
  lastWordAt: string | null;
  /** Judged by the venue's week, for want of the listing's own. */
  byVenueHours: boolean;
  /** Neither the listing nor the venue has hours: due open whenever the terminal is up. */
  noHours: boolean;
}

/** Listing key → business date. */
export function readDismissed(stored: unknown): Record<string, string> {
  const dismissed: Record<string, string> = {};
  for (const [key, date] of Object.entries(asFields(stored))) {
    const text = asText(date);
    if (text) dismissed[key] = text;
  }
  return dismissed;
}

/** The first minute of the open stretch that holds `weekMinute`, walking back at most two days. */
function stretchStart(hours: readonly WeekInterval[], weekMinute: number): number {
  let start = weekMinute;
  for (let back = 1; back <= 2 * MINUTES_PER_DAY; back += 1) {
    if (!isInHours(hours, weekMinute - back)) break;
    start = weekMinute - back;
  }
  return start;
}

export function openCheckItems(
  rows: readonly ListingRow[],
  dismissed: Readonly<Record<string, string>>,
  businessDate: string | undefined,
  nowMs: number,
): OpenCheckItem[] {
  return rows.flatMap((row): OpenCheckItem[] => {
    if (row.state === "disabled" || row.stream === "out_of_scope") return [];
    if (businessDate !== undefined && dismissed[row.key] === businessDate) return [];
    const own = row.hours && row.hours.intervals.length > 0 ? row.hours.intervals : undefined;
    const hours = own ?? row.fallbackHours;
    const zone = own ? row.zone : row.venueZone;
    const clock = wallClockAt(zone, nowMs);
    const weekMinute = clock.weekday * MINUTES_PER_DAY + clock.minute;
    const inHours = !hours || isInHours(hours, weekMinute);
    const spoke = row.reported.source === "queried" || row.reported.source === "push";
    const lastWord = spoke ? row.reported.verdict : undefined;
    const item = (reason: OpenCheckReason): OpenCheckItem[] => [
      {
        row,
        reason,
        lastWordAt: spoke ? row.reported.asOf : null,
        byVenueHours: !own && hours !== undefined,
        noHours: !hours,
      },
    ];
    if (!inHours) return lastWord === "open" && row.state === "open" ? item("past_close") : [];
    if (row.state === "disconnected" || row.state === "offline" || row.state === "stale")
      return item("unknown");
    if (lastWord === "closed") return item("closed");
    if (lastWord !== "open") return item("unknown");
    const asOf = row.reported.asOf === null ? Number.NaN : Date.parse(row.reported.asOf);
    if (!hours || Number.isNaN(asOf)) return [];
    const start = stretchStart(hours, weekMinute);
    const openedAt = instantOf(zone, clock.date, clock.minute - (weekMinute - start));
    return asOf < openedAt ? item("unconfirmed") : [];
  });
}

/** Whether Open can be sent for an item: not past close, and the listing offers a way to open or close. */
export const canSendOpen = (item: OpenCheckItem) =>
  item.reason !== "past_close" && item.row.listing.closureDurations.length > 0;

/** The closure duration that Close sends: the first that needs no time. */
export const closeDuration = (item: OpenCheckItem) =>
  item.row.listing.closureDurations.find((duration) => duration !== "until");
