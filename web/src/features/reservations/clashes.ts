// Two bookings that want one table or one person at once. They are allowed: the dialog only warns.

import { periodOf } from "@/domain/reservations";
import type { ReservationFields, ReservationResource, ReservationView } from "@/native/bindings.gen";
import { HOLDING_STATUSES } from "./draft";

const sameClaim = (first: ReservationResource, second: ReservationResource) =>
  first.resourceKind === second.resourceKind && first.resourceId === second.resourceId;

/**
 * The claims of `booking` that another booked or seated booking also holds at an overlapping time, in the
 * booking's own order. `ownId` leaves the booking itself out when it is already among `others`.
 */
export function clashingClaims(
  booking: Pick<ReservationFields, "startsAt" | "durationMin" | "resources">,
  others: readonly ReservationView[],
  ownId?: string,
): ReservationResource[] {
  const { start, end } = periodOf(booking);
  const rivals = others.filter((other) => {
    if (other.reservationId === ownId || !HOLDING_STATUSES.includes(other.status)) return false;
    const period = periodOf(other.fields);
    return start < period.end && period.start < end;
  });
  return (booking.resources ?? []).filter((claim) =>
    rivals.some((rival) => (rival.fields.resources ?? []).some((held) => sameClaim(held, claim))),
  );
}
