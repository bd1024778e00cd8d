// Which numbers the pickup board calls: the till's numbered take-away orders, by how far the kitchen is.

import { MINUTE_MS } from "@/domain/calendar";
import type { KdsTicketView, OrderListRow } from "@/native/bindings.gen";

export interface PickupEntry {
  orderId: string;
  orderNumber: number;
  state: "preparing" | "ready";
}

/** A ticket of which every dish was voided is work that nobody does. */
const isLive = (ticket: KdsTicketView) =>
  ticket.items.length === 0 || ticket.items.some((item) => item.status !== "voided");

const at = (stamp: string | null | undefined) => (stamp ? Date.parse(stamp) : Number.NaN);

/**
 * The board from the day's unserved tickets and orders. A ready number leaves once its order was closed
 * after it turned ready (it was collected), or when it has waited longer than the expiry.
 */
export function pickupEntries(
  tickets: readonly KdsTicketView[],
  orders: readonly OrderListRow[],
  { nowMs, readyExpiryMinutes }: { nowMs: number; readyExpiryMinutes: number },
): PickupEntry[] {
  const rows = new Map(orders.map((order) => [order.id, order]));
  const byOrder = new Map<string, KdsTicketView[]>();
  for (const ticket of tickets) {
    const counts = ticket.orderNumber !== null && ticket.source === "pos" && ticket.orderType === "take_away";
    if (!counts || !isLive(ticket)) continue;
    byOrder.set(ticket.orderId, [...(byOrder.get(ticket.orderId) ?? []), ticket]);
  }

  const entries: (PickupEntry & { firedMs: number })[] = [];
  for (const [orderId, own] of byOrder) {
    const row = rows.get(orderId);
    // A cancelled order's number would otherwise wait on the board for a meal that never comes.
    if (row?.status === "voided" || row?.status === "written_off") continue;
    const firedMs = Math.min(...own.map((ticket) => at(ticket.firedAt)));
    const orderNumber = own[0]?.orderNumber as number;
    if (!own.every((ticket) => ticket.status === "ready")) {
      entries.push({ orderId, orderNumber, state: "preparing", firedMs });
      continue;
    }
    const readyMs = Math.max(...own.map((ticket) => at(ticket.readyAt ?? ticket.firedAt)));
    const collected = row !== undefined && row.status !== "open" && at(row.closedAt) >= readyMs;
    const expired = nowMs - readyMs > readyExpiryMinutes * MINUTE_MS;
    if (!collected && !expired) entries.push({ orderId, orderNumber, state: "ready", firedMs });
  }
  return entries
    .sort((first, second) => first.firedMs - second.firedMs)
    .map(({ firedMs: _, ...entry }) => entry);
}
