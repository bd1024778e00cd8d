// Which orders the list shows.

import { tableName } from "@/domain/floor";
import { orderNumberText } from "@/domain/orders/describe";
import { receiptNumberText } from "@/domain/orders/receipt-number";
import { rollingDates } from "@/domain/rolling-ranges";
import type { OrderListRow } from "@/native/bindings.gen";
import type { DateRange } from "@/ui";

export const PERIODS = ["today", "yesterday", "last7", "last30", "month", "all", "custom"] as const;

export interface OrderFilter {
  period: (typeof PERIODS)[number];
  customRange?: DateRange;
  text: string;
  openOnly: boolean;
  serverId?: string;
  customerId?: string;
}

/** Business dates, both ends included. Nothing for all time. */
export function rangeOf({ period, customRange }: OrderFilter, today: string): DateRange | undefined {
  if (period === "all") return undefined;
  if (period === "custom") return customRange ?? { from: today, to: today };
  return rollingDates(period, today);
}

/** Today's orders are all at hand. For anything else the engine searches, and matches the text itself. */
export function isSearched({ period, customerId }: OrderFilter): boolean {
  return period !== "today" || customerId !== undefined;
}

function matchesText(order: OrderListRow, text: string): boolean {
  const sought = text.trim().replace(/^#/, "").toLowerCase();
  const names = [orderNumberText(order), receiptNumberText(order), order.tableId, order.tabName];
  if (order.tableId) names.push(tableName(order.tableId));
  // A digit or two occur in nearly every id.
  if (sought.length > 3) names.push(order.id);
  return names.some((name) => (name ?? "").toLowerCase().includes(sought));
}

export function passesFilter(order: OrderListRow, filter: OrderFilter): boolean {
  return (
    (!filter.openOnly || order.status === "open") &&
    (!filter.serverId || order.servedByStaffId === filter.serverId) &&
    (isSearched(filter) || matchesText(order, filter.text))
  );
}
