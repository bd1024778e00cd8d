// Calendar dates ("2026-03-14") and times of day ("18:30"): no instant and no zone is involved.
// Weekdays count from 0 for Monday.

import { addDays, isCalendarDate, noonOf } from "@/base/dates";

export { addDays, isCalendarDate, noonOf };

export const MINUTES_PER_DAY = 1440;
export const MINUTE_MS = 60_000;
export const HOUR_MS = 60 * MINUTE_MS;
export const DAY_MS = MINUTES_PER_DAY * MINUTE_MS;

export type WeekStart = "mon" | "sat" | "sun";

export const twoDigits = (value: number) => String(value).padStart(2, "0");

/** "4:05" of a count of whole seconds, in minutes however many there are. */
export const minutesAndSeconds = (seconds: number) =>
  `${Math.floor(seconds / 60)}:${twoDigits(seconds % 60)}`;

export function daysBetween(from: string, to: string): number {
  return Math.round((noonOf(to).getTime() - noonOf(from).getTime()) / DAY_MS);
}

export function weekdayOf(date: string): number {
  return (noonOf(date).getUTCDay() + 6) % 7;
}

export function weekdayName(weekday: number, language: string, width: "short" | "long" = "long"): string {
  const aMonday = "2024-01-01";
  return noonOf(addDays(aMonday, weekday)).toLocaleDateString(language, { weekday: width, timeZone: "UTC" });
}

export function weekOrder(start: WeekStart): number[] {
  const first = { mon: 0, sat: 5, sun: 6 }[start];
  return Array.from({ length: 7 }, (_, offset) => (first + offset) % 7);
}

/** The minute of the day of "HH:MM"; nothing for any other text. */
export function minuteOf(time: unknown): number | undefined {
  const parts = typeof time === "string" ? /^([01]\d|2[0-3]):([0-5]\d)$/.exec(time) : null;
  return parts ? Number(parts[1]) * 60 + Number(parts[2]) : undefined;
}

/** "HH:MM" of a minute, which may lie in the day before or after. */
export function timeOf(minute: number): string {
  const inDay = ((minute % MINUTES_PER_DAY) + MINUTES_PER_DAY) % MINUTES_PER_DAY;
  return `${twoDigits(Math.floor(inDay / 60))}:${twoDigits(inDay % 60)}`;
}
