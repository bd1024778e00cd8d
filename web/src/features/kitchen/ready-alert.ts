// Tells the one serving an order that the kitchen has put a dish of it, or all of it, on the pass.

import { orderPlace } from "@/domain/orders/describe";
import { t } from "@/i18n";
import type { Event, OrderView } from "@/native/bindings.gen";

export const READY_ALERT_MS = 12_000;

/** The dish that a bump to "ready" names, `null` for more than one, `undefined` when it is no such bump. */
export function readyDish(event: Event): string | null | undefined {
  if (event.type === "ticket.item_bumped") {
    const { to, orderItemId } = event.payload;
    return to === "ready" ? orderItemId : undefined;
  }
  if (event.type !== "ticket.bumped") return undefined;
  const { to, orderItemIds } = event.payload;
  if (to !== "ready") return undefined;
  return orderItemIds?.length === 1 ? orderItemIds[0] : null;
}

/** What the alert says, or nothing when the order is someone else's to serve. */
export function readyAlertText(order: OrderView, dishId: string | null, staffId: string): string | undefined {
  if (order.servedByStaffId !== staffId) return undefined;
  const number = order.orderNumber === null ? [] : [t("tessaron.order.number", { n: order.orderNumber })];
  const where = [...number, orderPlace(order)].filter(Boolean).join(" · ");
  const dish = dishId === null ? undefined : order.items.find(({ id }) => id === dishId);
  return dish
    ? t("tessaron.kds.ready_alert_item", { item: dish.name, where })
    : t("tessaron.kds.ready_alert", { where });
}
