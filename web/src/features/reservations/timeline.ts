// The day as lanes of bars: one lane for each table or person that can be booked.

import { MINUTES_PER_DAY, minuteOf, weekdayOf } from "@/domain/calendar";
import { type ResourceKind, startOf } from "@/domain/reservations";
import type { WeeklyRange } from "@/domain/venue/opening-hours";
import type { ReservationResource, ReservationView } from "@/native/bindings.gen";
import { laneKey, type Places, placeName } from "./places";

export const PX_PER_MINUTE = 2;
export const LABEL_PX = 176;
export const BAR_PX = 44;
export const ROW_PX = 48;
const HOUR = 60;

export interface Lane {
  key: string;
  /** Absent for the lane of bookings without claims. */
  claim?: ReservationResource;
  /** Absent for the lane of bookings without claims, which the screen names itself. */
  label?: string;
}

const UNASSIGNED_LANE = "unassigned";

/** Minutes of the booking's own day; the end may lie past midnight. */
export function minutesOf({ fields }: ReservationView) {
  const start = minuteOf(startOf(fields).time) ?? 0;
  return { start, end: start + fields.durationMin };
}

/**
 * From an hour before the day's opening to an hour after its closing, widened to every booking, in whole
 * hours within the day. A closing that is not after the opening runs to midnight. Without hours, all day.
 */
export function daySpan(date: string, hours: readonly WeeklyRange[], bookings: readonly ReservationView[]) {
  const today = hours.filter((range) => range.day === weekdayOf(date));
  if (today.length === 0) return { start: 0, end: MINUTES_PER_DAY };
  const opens = today.map((range) => minuteOf(range.open) ?? 0);
  const closes = today.map((range, at) => {
    const close = minuteOf(range.close) ?? 0;
    return close > (opens[at] ?? 0) ? close : MINUTES_PER_DAY;
  });
  const periods = bookings.map(minutesOf);
  const start = Math.min(Math.min(...opens) - HOUR, ...periods.map((period) => period.start));
  const end = Math.max(Math.max(...closes) + HOUR, ...periods.map((period) => period.end));
  return {
    start: Math.max(0, Math.floor(start / HOUR) * HOUR),
    end: Math.min(MINUTES_PER_DAY, Math.ceil(end / HOUR) * HOUR),
  };
}

/**
 * The tables, then the people, that can be booked; then whatever a booking claims that is neither (a
 * removed table, someone who left); then the lane of bookings without claims.
 */
export function lanesOf(
  bookings: readonly ReservationView[],
  places: Places,
  kinds: readonly ResourceKind[],
): Lane[] {
  const severalZones = places.zones.length > 1;
  const zoneName = (zoneId: string | undefined) => places.zones.find((zone) => zone.id === zoneId)?.name;
  const inZoneOrder = [...places.zones.map((zone) => zone.id), undefined].flatMap((zoneId) =>
    places.tables.filter(
      (table) =>
        table.active && (zoneName(table.zone) === undefined ? zoneId === undefined : table.zone === zoneId),
    ),
  );
  const tables: Lane[] = kinds.includes("table")
    ? inZoneOrder.map((table) => {
        const zone = zoneName(table.zone);
        return {
          key: laneKey("table", table.id),
          claim: { resourceKind: "table", resourceId: table.id },
          label: severalZones && zone ? `${table.name} · ${zone}` : table.name,
        };
      })
    : [];
  const people: Lane[] = kinds.includes("staff")
    ? places.staff
        .filter((member) => member.active)
        .map((member) => ({
          key: laneKey("staff", member.id),
          claim: { resourceKind: "staff", resourceId: member.id },
          label: member.name,
        }))
    : [];
  const bookable = new Set([...tables, ...people].map((lane) => lane.key));
  const strays = new Map<string, Lane>();
  for (const claim of bookings.flatMap((booking) => booking.fields.resources ?? [])) {
    const key = laneKey(claim.resourceKind, claim.resourceId);
    if (!bookable.has(key)) strays.set(key, { key, claim, label: placeName(claim, places) });
  }
  return [...tables, ...people, ...strays.values(), { key: UNASSIGNED_LANE }];
}

export function bookingsOfLane(lane: Lane, bookings: readonly ReservationView[]): ReservationView[] {
  return bookings.filter(({ fields }) => {
    const claims = fields.resources ?? [];
    if (!lane.claim) return claims.length === 0;
    return claims.some((claim) => laneKey(claim.resourceKind, claim.resourceId) === lane.key);
  });
}

/** Gives each booking the first row of its lane that is free by its start. */
export function stack(bookings: readonly ReservationView[]) {
  const rowEnds: number[] = [];
  const placed = [...bookings]
    .sort((first, second) => minutesOf(first).start - minutesOf(second).start)
    .map((booking) => {
      const { start, end } = minutesOf(booking);
      let row = rowEnds.findIndex((rowEnd) => rowEnd <= start);
      if (row < 0) row = rowEnds.length;
      rowEnds[row] = end;
      return { booking, row };
    });
  return { placed, rows: Math.max(1, rowEnds.length) };
}

/** The time that a tap at `offsetPx` into the lanes stands for: the nearest slot, inside the span. */
export function tappedMinute(offsetPx: number, span: { start: number; end: number }, slotMin: number) {
  const minute = span.start + offsetPx / PX_PER_MINUTE;
  const slotted = Math.round(minute / slotMin) * slotMin;
  const last = Math.floor((span.end - 1) / slotMin) * slotMin;
  return Math.min(Math.max(slotted, Math.ceil(span.start / slotMin) * slotMin), last);
}
