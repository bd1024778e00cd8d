// A listing's week beside the venue's, read on the listing's clock: the current week, minute by minute as
// instants, so that a day on which the clocks change shows both of its offsets.

import { addDays, daysBetween, MINUTE_MS, MINUTES_PER_DAY, timeOf } from "@/domain/calendar";
import { isInHours, rangesOfDay, type WeekInterval } from "@/domain/external-order/listing-hours";
import { instantOf, wallClockAt } from "@/domain/external-order/zone-clock";

export interface Span {
  /** Minutes of the listing's clock on that day; `end` is 1440 for a span that runs to midnight. */
  start: number;
  end: number;
  /** Minutes east of UTC when the span starts. */
  offset: number;
}

export interface ComparedDay {
  /** "YYYY-MM-DD" on the listing's clock; none when the weeks are compared as written. */
  date?: string;
  weekday: number;
  listing: Span[];
  venue: Span[];
  /** The offsets seen that day; more than one on a day the clocks change. */
  offsets: number[];
  /** The listing is open at a minute at which the venue is closed. */
  excess: boolean;
  differs: boolean;
}

export interface Comparison {
  days: ComparedDay[];
  /** The first and last day, on the listing's clock. */
  start?: string;
  end?: string;
}

/** Minutes east of UTC that a zone's clock shows at an instant. */
function offsetAt(zone: string, instantMs: number): number {
  const shown = wallClockAt(zone, instantMs);
  const asUtc = Date.parse(`${shown.date}T00:00:00Z`) + shown.minute * MINUTE_MS;
  return Math.round((asUtc - Math.floor(instantMs / MINUTE_MS) * MINUTE_MS) / MINUTE_MS);
}

function addMinute(spans: Span[], minute: number, offset: number) {
  const last = spans.at(-1);
  if (last && last.end === minute) last.end = minute + 1;
  else spans.push({ start: minute, end: minute + 1, offset });
}

const sameSpans = (a: readonly Span[], b: readonly Span[]) =>
  a.length === b.length &&
  a.every((span, index) => span.start === b[index]?.start && span.end === b[index]?.end);

/**
 * The current week of the listing's zone, from its Monday: each minute is an instant, at which the listing is
 * read on its own clock and the venue on its own, both written in the listing's clock time.
 */
export function compareInZones(
  listing: readonly WeekInterval[],
  venue: readonly WeekInterval[],
  listingZone: string,
  venueZone: string,
  nowMs: number,
): Comparison {
  const today = wallClockAt(listingZone, nowMs);
  const monday = addDays(today.date, -today.weekday);
  const from = instantOf(listingZone, monday, 0);
  const to = instantOf(listingZone, addDays(monday, 7), 0);
  const days: ComparedDay[] = Array.from({ length: 7 }, (_, index) => ({
    date: addDays(monday, index),
    weekday: index,
    listing: [],
    venue: [],
    offsets: [],
    excess: false,
    differs: false,
  }));
  for (let instant = from; instant < to; instant += MINUTE_MS) {
    const shown = wallClockAt(listingZone, instant);
    const day = days[daysBetween(monday, shown.date)];
    if (!day) continue;
    const offset = offsetAt(listingZone, instant);
    if (!day.offsets.includes(offset)) day.offsets.push(offset);
    const atVenue = wallClockAt(venueZone, instant);
    const listingOpen = isInHours(listing, shown.weekday * MINUTES_PER_DAY + shown.minute);
    const venueOpen = isInHours(venue, atVenue.weekday * MINUTES_PER_DAY + atVenue.minute);
    if (listingOpen) addMinute(day.listing, shown.minute, offset);
    if (venueOpen) addMinute(day.venue, shown.minute, offset);
    if (listingOpen && !venueOpen) day.excess = true;
  }
  for (const day of days) day.differs = !sameSpans(day.listing, day.venue);
  return { days, start: monday, end: addDays(monday, 6) };
}

/** Without a zone of the listing's own: the two weeks as written, day by day. */
export function compareAsWritten(
  listing: readonly WeekInterval[],
  venue: readonly WeekInterval[],
): Comparison {
  const spansOf = (hours: readonly WeekInterval[], weekday: number) =>
    rangesOfDay(hours, weekday).map(({ open, close }) => ({
      start: open,
      end: close <= open ? MINUTES_PER_DAY : close,
      offset: 0,
    }));
  const days = Array.from({ length: 7 }, (_, weekday) => {
    const listed = spansOf(listing, weekday);
    const own = spansOf(venue, weekday);
    let excess = false;
    for (let minute = 0; minute < MINUTES_PER_DAY && !excess; minute += 1) {
      const weekMinute = weekday * MINUTES_PER_DAY + minute;
      excess = isInHours(listing, weekMinute) && !isInHours(venue, weekMinute);
    }
    return { weekday, listing: listed, venue: own, offsets: [], excess, differs: !sameSpans(listed, own) };
  });
  return { days };
}

/** "UTC+02:00", "UTC−05:00". */
function offsetText(offset: number): string {
  const sign = offset < 0 ? "−" : "+";
  const minutes = Math.abs(offset);
  return `UTC${sign}${timeOf(Math.floor(minutes / 60) * 60 + (minutes % 60))}`;
}

/** "09:00–22:00", with the offset in brackets on a day of two offsets. */
export function spanText(span: Span, day: Pick<ComparedDay, "offsets">): string {
  const text = `${timeOf(span.start)}–${timeOf(span.end)}`;
  return day.offsets.length > 1 ? `${text} (${offsetText(span.offset)})` : text;
}
