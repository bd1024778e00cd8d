// What the customer order display makes of the order that its terminal is on.

import type { OrderKind, OrderView } from "@/native/bindings.gen";

/** The order, unless it must not be shown: another kind than the display's, or a sale of nothing yet. */
export function shownOrder(
  order: OrderView | undefined,
  focusedOrderId: string | undefined,
  orderTypes: readonly OrderKind[],
): OrderView | undefined {
  if (!order || order.id !== focusedOrderId) return undefined;
  if (!orderTypes.includes(order.orderType as OrderKind)) return undefined;
  if (order.status === "open" && liveLines(order).length === 0) return undefined;
  return order;
}

export function liveLines(order: OrderView) {
  return order.items.filter((item) => item.status !== "voided");
}

/** The phase the guest sees, which the settings page previews one by one. */
export type Phase = "idle" | "order" | "paying" | "thanks";

export function phaseOf(order: OrderView | undefined): Phase {
  if (!order) return "idle";
  if (order.status === "closed") return "thanks";
  return order.paidMinor > 0 ? "paying" : "order";
}

/** What the guest gets back: the change of every tender. */
export function changeOf(order: OrderView): number {
  return order.tenders.reduce((sum, tender) => sum + tender.changeMinor, 0);
}

/** The order ends on the display: cancelled at once, paid after the thank-you. */
export function isCancelled(order: OrderView): boolean {
  return order.status === "voided" || order.status === "written_off";
}

export const THANKS_MS = 8_000;
