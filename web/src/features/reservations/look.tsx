// What every view of a booking shows alike: its times, its status, its places.

import { timeOf } from "@/domain/calendar";
import { useDates } from "@/domain/dates";
import { floor } from "@/domain/floor";
import { useSetting } from "@/domain/settings";
import { staffQuery } from "@/domain/staff";
import { useT } from "@/i18n";
import type { ReservationView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Badge, type Tone } from "@/ui";
import { HOLDING_STATUSES } from "./draft";
import type { Places } from "./places";
import { minutesOf } from "./timeline";

export const STATUS_TONES: Record<string, Tone> = {
  booked: "primary",
  seated: "ok",
  completed: "neutral",
  cancelled: "danger",
  no_show: "warn",
};

/** Cancelled, missed and finished bookings step back. */
export const isFaded = ({ status }: ReservationView) => !HOLDING_STATUSES.includes(status);

export function StatusBadge({ status }: { status: string }) {
  const t = useT("tessaron.reservations");
  return <Badge tone={STATUS_TONES[status] ?? "neutral"}>{t(`status_${status}`)}</Badge>;
}

/** "19:00–20:30", the end wrapping past midnight. */
export function useTimesText(): (booking: ReservationView) => string {
  const dates = useDates();
  return (booking) => {
    const { start, end } = minutesOf(booking);
    return `${dates.timeOfDay(timeOf(start))}–${dates.timeOfDay(timeOf(end))}`;
  };
}

export function usePlaces(): Places {
  const zones = useSetting(floor.zones);
  const tables = useSetting(floor.tables);
  const staff = useNative(staffQuery).data ?? [];
  return { zones, tables, staff };
}
