// What is going on at a table.

import { claimedIds, periodOf } from "@/domain/reservations";
import { t } from "@/i18n";
import type { OrderListRow, ReservationFields, ReservationView } from "@/native/bindings.gen";

const LONG_STAY_MINUTES = 90;
const HELD_BEFORE_MINUTES = 60;
const ORDER_COLOR_COUNT = 5;

export type TableLook = "free" | "occupied" | "long" | "reserved";

export interface TableState {
  look: TableLook;
  /** The open ones, oldest first. */
  orders: OrderListRow[];
  /** The booking that the table is being held for. */
  booking: ReservationFields | undefined;
  /** Of the oldest order. */
  ageMinutes: number;
}

export interface Service {
  openOrders: OrderListRow[];
  bookings: ReservationView[];
  now: number;
  /** The same moment in `wallMinutes`. */
  wallNow: number;
}

export const guestsOf = (order: OrderListRow) => order.guestCount ?? 1;

/** Tells the orders of one table apart. */
export const orderColor = (index: number) => `var(--color-chart-${(index % ORDER_COLOR_COUNT) + 1})`;

export function minutesOpen(order: OrderListRow, now: number): number {
  return Math.max(0, Math.floor((now - Date.parse(order.openedAt)) / 60_000));
}

export function ageText(minutes: number): string {
  const hours = Math.floor(minutes / 60);
  if (hours >= 24) return t("tessaron.floor.age_days", { days: Math.floor(hours / 24) });
  if (hours > 0) return t("tessaron.floor.age_hours", { hours, minutes: minutes % 60 });
  return t("tessaron.floor.age_minutes", { minutes });
}

function holds({ status, fields }: ReservationView, tableId: string, wallNow: number): boolean {
  if (status !== "booked" || !claimedIds(fields, "table").includes(tableId)) return false;
  const { start, end } = periodOf(fields);
  return start - HELD_BEFORE_MINUTES <= wallNow && wallNow < end;
}

export function tableState(tableId: string, { openOrders, bookings, now, wallNow }: Service): TableState {
  const booking = bookings.find((each) => holds(each, tableId, wallNow))?.fields;
  const orders = openOrders
    .filter((order) => order.tableId === tableId)
    .sort((first, second) => first.openedAt.localeCompare(second.openedAt));

  const [oldest] = orders;
  if (!oldest) return { look: booking ? "reserved" : "free", orders, booking, ageMinutes: 0 };
  const ageMinutes = minutesOpen(oldest, now);
  return { look: ageMinutes >= LONG_STAY_MINUTES ? "long" : "occupied", orders, booking, ageMinutes };
}
