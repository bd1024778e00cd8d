import { useDates, useNow } from "@/domain/dates";
import { useModule } from "@/domain/modules";
import { openOrdersQuery } from "@/domain/orders/queries";
import { dayBookingsQuery, wallMinutes } from "@/domain/reservations";
import { useNative } from "@/native/query";
import type { Service } from "./table-state";

const CLOCK_MS = 30_000;

/** The open orders and today's bookings. Until `orders` has its data every table would look free. */
export function useService() {
  const now = useNow(CLOCK_MS);
  const clock = useDates().wallClock(now);
  const orders = useNative(openOrdersQuery);
  const bookings = useNative(useModule("reservations") ? dayBookingsQuery(clock.date) : null).data ?? [];
  const service: Service = { openOrders: orders.data ?? [], bookings, now, wallNow: wallMinutes(clock) };
  return { service, orders };
}
