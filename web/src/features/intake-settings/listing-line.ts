// The facts of a listing that its line on the settings page and its page's header show.

import { MINUTES_PER_DAY } from "@/domain/calendar";
import {
  intervalsOfRanges,
  isInHours,
  rangesOfDay,
  WEEK_MINUTES,
} from "@/domain/external-order/listing-hours";
import { clockText, wallClockAt } from "@/domain/external-order/zone-clock";
import type { WeeklyRange } from "@/domain/venue/opening-hours";
import type { ListingRow } from "@/services/intake/listing-status";

/** Whether the listing's hours open at some minute of the week at which the venue is closed. */
export function opensPastVenueHours(row: ListingRow, venueHours: readonly WeeklyRange[]): boolean {
  const venueIntervals = intervalsOfRanges(venueHours);
  // Two weeks only compare where they are read on one clock.
  const sameClock = !row.zoneConfigured || row.zone === row.venueZone;
  if (!sameClock || !row.hours || row.hours.intervals.length === 0 || venueIntervals.length === 0)
    return false;
  for (let minute = 0; minute < WEEK_MINUTES; minute += 1) {
    if (isInHours(row.hours.intervals, minute) && !isInHours(venueIntervals, minute)) return true;
  }
  return false;
}

/** Today's ranges on the listing's own clock: "09:00–14:00, 17:00–23:00"; "" when it is closed today. */
export function todaysHours(row: ListingRow, nowMs: number): string | undefined {
  if (!row.hours || row.hours.intervals.length === 0) return undefined;
  const { weekday } = wallClockAt(row.zone, nowMs);
  return rangesOfDay(row.hours.intervals, weekday)
    .map(({ open, close }) => `${clockText(open)}–${clockText(close % MINUTES_PER_DAY)}`)
    .join(", ");
}

/** The listing settles in another currency than the venue books. */
export function foreignCurrency(row: ListingRow, venueCurrency: string): string | undefined {
  const theirs = row.listing.currency?.trim().toUpperCase();
  return theirs && theirs !== venueCurrency.toUpperCase() ? theirs : undefined;
}
