// The kiosk's own week, read by the same test the master applies to a kiosk order.

import { MINUTES_PER_DAY, timeOf } from "@/domain/calendar";
import type { CatalogItem } from "@/domain/catalog/types";
import { isWithinRanges, readOpeningHours } from "@/domain/venue/opening-hours";
import type { KioskHours } from "@/native/bindings.gen";

/** 0 for Monday, and the minute of the day. */
export interface WeekMoment {
  weekday: number;
  minute: number;
}

/** A row covers its own weekday only; one that closes before it opens holds the evening and the early hours. */
function covers(row: KioskHours, { weekday, minute }: WeekMoment): boolean {
  if (row.day !== weekday) return false;
  const opened = minute >= row.openMinute;
  const notClosed = minute < row.closeMinute;
  return row.openMinute >= row.closeMinute ? opened || notClosed : opened && notClosed;
}

export function isKioskOpen(hours: readonly KioskHours[], moment: WeekMoment): boolean {
  return hours.length === 0 || hours.some((row) => covers(row, moment));
}

export interface NextOpening {
  /** 0 for later today, 1 for tomorrow. */
  dayOffset: number;
  time: string;
}

/** The first open minute from now on within the coming eight days. */
export function nextKioskOpening(hours: readonly KioskHours[], now: WeekMoment): NextOpening | undefined {
  if (hours.length === 0) return undefined;
  for (let dayOffset = 0; dayOffset <= 8; dayOffset += 1) {
    const weekday = (now.weekday + dayOffset) % 7;
    for (let minute = dayOffset === 0 ? now.minute : 0; minute < MINUTES_PER_DAY; minute += 1) {
      if (isKioskOpen(hours, { weekday, minute })) return { dayOffset, time: timeOf(minute) };
    }
  }
  return undefined;
}

export type Selling =
  { state: "available" } | { state: "sold-out" } | { state: "later"; time: string } | { state: "not-now" };

/** Whether a guest may open the item now: in stock, and within its own selling hours. */
export function sellingOf(item: CatalogItem, now: WeekMoment): Selling {
  if (item.inStock === false) return { state: "sold-out" };
  const hours = readOpeningHours(item.sellingHours);
  if (hours.length === 0 || isWithinRanges(hours, now.weekday, now.minute)) return { state: "available" };
  for (let minute = now.minute + 1; minute < MINUTES_PER_DAY; minute += 1) {
    if (isWithinRanges(hours, now.weekday, minute)) return { state: "later", time: timeOf(minute) };
  }
  return { state: "not-now" };
}
