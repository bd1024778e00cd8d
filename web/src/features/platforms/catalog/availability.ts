// What an availability change sends, and when "Sold out today" ends.

import { minuteOf } from "@/domain/calendar";
import { instantOf, wallClockAt } from "@/domain/external-order/zone-clock";
import type { CatalogEdit } from "@/services/order-bridge/platform-catalog";

export type AvailabilityChoice = "available" | "sold_out" | "today" | "hidden";

/** The next instant at which the zone's clock shows `time`: today, or else tomorrow. */
export function returnInstant(zone: string, time: string, nowMs: number): number | undefined {
  const minute = minuteOf(time);
  if (minute === undefined) return undefined;
  const { date } = wallClockAt(zone, nowMs);
  const today = instantOf(zone, date, minute);
  return today > nowMs ? today : instantOf(zone, date, minute + 1440);
}

/** The edit a choice sends: with a schedule the availability itself, without one only whether it is active. */
export function availabilityEdit(
  sku: string,
  choice: AvailabilityChoice,
  scheduled: boolean,
  returnAt?: number,
): CatalogEdit {
  if (!scheduled) return { sku, active: choice === "available" };
  const availability = choice === "available" ? "available" : choice === "hidden" ? "hidden" : "unavailable";
  return {
    sku,
    availability,
    ...(choice === "today" && returnAt !== undefined && { availableAt: new Date(returnAt).toISOString() }),
  };
}
