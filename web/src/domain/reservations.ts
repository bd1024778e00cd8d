// The bookings, as the book and the floor both read them. Their times are those of the venue's wall clock.

import { unwrap } from "@/native/answer";
import { commands, type ReservationFields, type ReservationView } from "@/native/bindings.gen";
import type { NativeQuery } from "@/native/query";
import { addDays } from "./calendar";

export type ResourceKind = "table" | "staff";

function bookingsQuery(
  filter: Parameters<typeof commands.reservationsList>[0],
): NativeQuery<ReservationView[]> {
  const { from = null, to = null, customerId = null } = filter;
  return {
    key: ["reservations", from, to, customerId],
    read: () => unwrap(commands.reservationsList(filter)),
    reloadOn: ["reservation.", "order.closed", "order.voided", "config.updated"],
  };
}

/** Those that start on these days. */
export function dayBookingsQuery(firstDate: string, lastDate = firstDate) {
  return bookingsQuery({ from: `${firstDate}T00:00`, to: `${addDays(lastDate, 1)}T00:00` });
}

export function customerBookingsQuery(customerId: string) {
  return bookingsQuery({ customerId });
}

export function startOf({ startsAt }: Pick<ReservationFields, "startsAt">) {
  return { date: startsAt.slice(0, 10), time: startsAt.slice(11, 16) };
}

/** A reading of the wall clock as a count of minutes, so that readings of different days compare. */
export function wallMinutes({ date, time }: { date: string; time: string }): number {
  return Date.parse(`${date}T${time}Z`) / 60_000;
}

/** In `wallMinutes`; the end is the first minute after it. */
export function periodOf(fields: Pick<ReservationFields, "startsAt" | "durationMin">) {
  const start = wallMinutes(startOf(fields));
  return { start, end: start + fields.durationMin };
}

export function claimedIds(
  { resources = [] }: Pick<ReservationFields, "resources">,
  kind: ResourceKind,
): string[] {
  return resources.filter((claim) => claim.resourceKind === kind).map((claim) => claim.resourceId);
}
