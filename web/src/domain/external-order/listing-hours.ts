// A listing's week as intervals of the week's minutes, whichever form it came in: the platform's opening
// windows, the week this terminal sent, or the venue's own opening hours. Weekday 0 is Monday.

import type { IntakeSentWeek } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";
import { MINUTES_PER_DAY, minuteOf } from "../calendar";
import { asRows, asText } from "../json-readers";
import { documentSetting } from "../settings";
import { readOpeningHours, type WeeklyRange } from "../venue/opening-hours";

export const WEEK_MINUTES = 7 * MINUTES_PER_DAY;

/** From `start` up to, not including, `end`, in minutes from Monday 00:00; `end` may run into the next week. */
export interface WeekInterval {
  start: number;
  end: number;
}

export interface OpeningWindow {
  openingDay: string;
  openingTime: string;
  closingDay: string;
  closingTime: string;
}

const DAY_NAMES = ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"];

export function dayNumber(name: unknown): number | undefined {
  const index = typeof name === "string" ? DAY_NAMES.indexOf(name.trim().toUpperCase()) : -1;
  return index < 0 ? undefined : index;
}

/** "09:00" and "09:00:00" alike. */
const minuteOfTime = (time: unknown) => (typeof time === "string" ? minuteOf(time.slice(0, 5)) : undefined);

/** The windows the platform or the bridge sent; a window of an unknown day is dropped. */
export function readOpeningWindows(stored: unknown): OpeningWindow[] {
  return asRows(stored).flatMap((row) => {
    const window = {
      openingDay: asText(row.openingDay) ?? "",
      openingTime: asText(row.openingTime) ?? "",
      closingDay: asText(row.closingDay) ?? asText(row.openingDay) ?? "",
      closingTime: asText(row.closingTime) ?? "",
    };
    const known =
      dayNumber(window.openingDay) !== undefined &&
      dayNumber(window.closingDay) !== undefined &&
      minuteOfTime(window.openingTime) !== undefined &&
      minuteOfTime(window.closingTime) !== undefined;
    return known ? [window] : [];
  });
}

export function intervalsOfWindows(windows: readonly OpeningWindow[]): WeekInterval[] {
  return windows.flatMap((window) => {
    const openDay = dayNumber(window.openingDay);
    const closeDay = dayNumber(window.closingDay);
    const open = minuteOfTime(window.openingTime);
    const close = minuteOfTime(window.closingTime);
    if (openDay === undefined || closeDay === undefined || open === undefined || close === undefined)
      return [];
    const start = openDay * MINUTES_PER_DAY + open;
    let end = closeDay * MINUTES_PER_DAY + close;
    // A window that closes before it opens closes on the next day.
    if (closeDay === openDay && close < open) end += MINUTES_PER_DAY;
    if (end <= start) end += WEEK_MINUTES;
    return end === start ? [] : [{ start, end }];
  });
}

export function intervalsOfRanges(ranges: readonly WeeklyRange[]): WeekInterval[] {
  return ranges.flatMap(({ day, open, close }) => {
    const from = minuteOf(open);
    const to = minuteOf(close);
    if (from === undefined || to === undefined || from === to) return [];
    const start = day * MINUTES_PER_DAY + from;
    return [{ start, end: day * MINUTES_PER_DAY + to + (to < from ? MINUTES_PER_DAY : 0) }];
  });
}

/** Whether the week's minute lies inside the hours, counting windows that run on from the week before. */
export function isInHours(hours: readonly WeekInterval[], weekMinute: number): boolean {
  const minute = ((weekMinute % WEEK_MINUTES) + WEEK_MINUTES) % WEEK_MINUTES;
  return hours.some(
    ({ start, end }) =>
      (start <= minute && minute < end) || (start <= minute + WEEK_MINUTES && minute + WEEK_MINUTES < end),
  );
}

/** A day's ranges for the screens: each interval that begins on that weekday, as "HH:MM" pairs. */
export function rangesOfDay(
  hours: readonly WeekInterval[],
  weekday: number,
): { open: number; close: number }[] {
  return hours
    .filter(({ start }) => Math.floor(start / MINUTES_PER_DAY) === weekday)
    .map(({ start, end }) => ({ open: start % MINUTES_PER_DAY, close: end % MINUTES_PER_DAY }))
    .sort((a, b) => a.open - b.open);
}

/** One entry of `intake.platformHours`: the week sent, and when, in epoch milliseconds. */
export interface SentWeek {
  ranges: WeeklyRange[];
  sentAt: number;
}

/** `intake.platformHours` by listing key; an entry without a `sentAt` is dropped. */
function readSentWeeks(stored: Readonly<Record<string, IntakeSentWeek>>): Record<string, SentWeek> {
  const entries: Record<string, SentWeek> = {};
  for (const [key, { ranges, sentAt }] of Object.entries(stored)) {
    if (typeof sentAt === "number") entries[key] = { ranges: readOpeningHours(ranges), sentAt };
  }
  return entries;
}

export const sentWeeks = documentSetting(venueSettings.intakePlatformHours, readSentWeeks);
