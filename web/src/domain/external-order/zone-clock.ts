// The wall clock of a listing's zone: what weekday and minute it shows at an instant, and the instant at which
// it shows a given minute of a given day. Weekday 0 is Monday.

import { addDays, MINUTES_PER_DAY, twoDigits, weekdayOf } from "../calendar";
import { knownZone } from "../date-formats";

export interface WallClock {
  /** "YYYY-MM-DD" in the zone. */
  date: string;
  weekday: number;
  minute: number;
}

const formats = new Map<string, Intl.DateTimeFormat>();

/** The format of a zone; the device's own clock for none. */
function formatOf(zone: string | undefined): Intl.DateTimeFormat {
  const name = zone ?? "";
  let format = formats.get(name);
  if (!format) {
    format = new Intl.DateTimeFormat("en-US", {
      year: "numeric",
      month: "2-digit",
      day: "2-digit",
      hour: "2-digit",
      minute: "2-digit",
      hourCycle: "h23",
      calendar: "gregory",
      ...(zone !== undefined && { timeZone: zone }),
    });
    formats.set(name, format);
  }
  return format;
}

/** A zone the system knows, by its own name; none for any other text. */
export function zoneOf(name: string | undefined): string | undefined {
  const trimmed = name?.trim();
  return trimmed ? knownZone(trimmed) : undefined;
}

/** What the zone's clock shows at an instant; `zone` none is the device's own clock. */
export function wallClockAt(zone: string | undefined, instantMs: number): WallClock {
  const parts: Record<string, string> = {};
  for (const { type, value } of formatOf(zone).formatToParts(instantMs)) parts[type] = value;
  const date = `${parts.year}-${parts.month}-${parts.day}`;
  return { date, weekday: weekdayOf(date), minute: Number(parts.hour) * 60 + Number(parts.minute) };
}

/** The same date and minute read as if the zone were UTC. */
function asUtcMs(date: string, minute: number): number {
  return Date.parse(`${date}T00:00:00Z`) + minute * 60_000;
}

/**
 * The instant at which the zone's clock shows `minute` (which may run past the day) of `date`. Of two such
 * instants, in the hour a clock goes back, the earlier; in the hour it skips, the one an hour later.
 */
export function instantOf(zone: string | undefined, date: string, minute: number): number {
  const day = addDays(date, Math.floor(minute / MINUTES_PER_DAY));
  const inDay = ((minute % MINUTES_PER_DAY) + MINUTES_PER_DAY) % MINUTES_PER_DAY;
  const naive = asUtcMs(day, inDay);
  const offsetAt = (instant: number) => {
    const shown = wallClockAt(zone, instant);
    return asUtcMs(shown.date, shown.minute) - Math.floor(instant / 60_000) * 60_000;
  };
  const offsets = [
    ...new Set([
      offsetAt(naive - MINUTES_PER_DAY * 60_000),
      offsetAt(naive),
      offsetAt(naive + MINUTES_PER_DAY * 60_000),
    ]),
  ];
  const candidates = offsets.map((offset) => naive - offset).sort((a, b) => a - b);
  const matching = candidates.find((candidate) => {
    const shown = wallClockAt(zone, candidate);
    return shown.date === day && shown.minute === inDay;
  });
  // A minute that the clock skips is shown by no instant: the later reading of the offsets stands in.
  return matching ?? candidates.at(-1) ?? naive;
}

/** "HH:MM" of a wall clock. */
export const clockText = (minute: number) =>
  `${twoDigits(Math.floor(minute / 60) % 24)}:${twoDigits(minute % 60)}`;
