// Weekly ranges: the venue's opening hours, and the selling hours of an item.

import { MINUTES_PER_DAY, minuteOf, timeOf, weekdayOf } from "../calendar";
import { asInteger, asRows } from "../json-readers";

/** `day` counts from 0 for Monday. A range that closes before it opens runs past midnight. */
export interface WeeklyRange {
  day: number;
  open: string;
  close: string;
}

export type TradingPhase = "unrecorded" | "before" | "open" | "break" | "after" | "closed";

export interface TradingDay {
  phase: TradingPhase;
  /** The next opening time, before the day and during a break. */
  at?: string;
  /** While open: the minutes until this period ends. Absent when the venue stays open into the next day. */
  inMinutes?: number;
  lastOfDay: boolean;
  /** Minutes of the day's opening time that have passed, and all of them. */
  elapsed: number;
  total: number;
}

/** Minutes since the midnight that begins a given day. */
interface Period {
  start: number;
  end: number;
}

/** Keeps the usable rows, by day and then by opening time. */
export function readOpeningHours(stored: unknown): WeeklyRange[] {
  const ranges = asRows(stored).flatMap((row) => {
    const [day, open, close] = [asInteger(row.day, 0, 6), minuteOf(row.open), minuteOf(row.close)];
    if (day === undefined || open === undefined || close === undefined || open === close) return [];
    return [{ day, open: timeOf(open), close: timeOf(close) }];
  });
  return ranges.sort((first, second) => first.day - second.day || first.open.localeCompare(second.open));
}

/** The periods that begin `dayOffset` days from `weekday`, in order, with those that touch made one. */
function periodsOf(ranges: readonly WeeklyRange[], weekday: number, dayOffset = 0): Period[] {
  const periods: Period[] = [];
  for (const { day, open, close } of readOpeningHours(ranges)) {
    if (day !== (weekday + dayOffset + 7) % 7) continue;
    const start = (minuteOf(open) ?? 0) + dayOffset * MINUTES_PER_DAY;
    const end = (minuteOf(close) ?? 0) + (close < open ? dayOffset + 1 : dayOffset) * MINUTES_PER_DAY;
    const previous = periods.at(-1);
    if (previous && start <= previous.end) previous.end = Math.max(previous.end, end);
    else periods.push({ start, end });
  }
  return periods;
}

const holding = (minute: number) => (period: Period) => period.start <= minute && minute < period.end;

/** Whether a range holds this minute of this weekday; the night before counts with its hours past midnight. */
export function isWithinRanges(ranges: readonly WeeklyRange[], weekday: number, minute: number): boolean {
  return [...periodsOf(ranges, weekday, -1), ...periodsOf(ranges, weekday)].some(holding(minute));
}

/** Where the venue stands in its day, at a minute of the clock on the given business date. */
export function evaluateOpeningHours(
  ranges: readonly WeeklyRange[],
  businessDate: string,
  minuteOfDay: number,
  rolloverHour: number,
): TradingDay {
  const idle = { lastOfDay: false, elapsed: 0, total: 0 };
  if (ranges.length === 0) return { phase: "unrecorded", ...idle };

  const weekday = weekdayOf(businessDate);
  const now = minuteOfDay < rolloverHour * 60 ? minuteOfDay + MINUTES_PER_DAY : minuteOfDay;
  // Around the rollover the doors may be open by the hours of the day before or after.
  const days = [0, -1, 1].map((offset) => periodsOf(ranges, weekday, offset));
  const periods = days.find((day) => day.some(holding(now))) ?? periodsOf(ranges, weekday);
  if (periods.length === 0) return { phase: "closed", ...idle };

  const minutesUpTo = (limit: number) =>
    periods.reduce((sum, { start, end }) => sum + Math.max(0, Math.min(end, limit) - start), 0);
  const progress = { ...idle, elapsed: minutesUpTo(now), total: minutesUpTo(Number.POSITIVE_INFINITY) };

  const current = periods.find(holding(now));
  if (current) {
    const staysOpen = days.flat().some(holding(current.end));
    const inMinutes = staysOpen ? undefined : current.end - now;
    return { ...progress, phase: "open", inMinutes, lastOfDay: current === periods.at(-1) };
  }
  const next = periods.find(({ start }) => start > now);
  if (!next) return { ...progress, phase: "after" };
  return { ...progress, phase: next === periods[0] ? "before" : "break", at: timeOf(next.start) };
}

/** One weekday's ranges: "08:00–14:00, 17:00–23:00". */
export function rangesText(
  ranges: readonly WeeklyRange[],
  weekday: number,
  writeTime = (time: string) => time,
): string {
  return ranges
    .filter(({ day }) => day === weekday)
    .map(({ open, close }) => `${writeTime(open)}–${writeTime(close)}`)
    .join(", ");
}
