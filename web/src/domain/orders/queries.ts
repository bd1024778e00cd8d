// The reads of orders that the till, the floor and the orders list share.

import { unwrap } from "@/native/answer";
import { type CheckView, commands, type OrderListRow, type OrderView } from "@/native/bindings.gen";
import type { NativeQuery } from "@/native/query";

const SELLING_EVENTS = ["order.", "item.", "ticket.", "tender.", "discount."] as const;

export const orderQuery = (orderId: string): NativeQuery<OrderView | null> => ({
  key: ["order", orderId],
  read: () => unwrap(commands.getOrder(orderId)),
  // A split is made and undone on the parent, and changes its children too.
  reloadOn: (event) => event.orderId === orderId || event.type.startsWith("order.split"),
});

export const checksQuery = (orderId: string): NativeQuery<CheckView[]> => ({
  key: ["checks", orderId],
  read: () => unwrap(commands.orderChecks(orderId)),
  reloadOn: (event) => event.orderId === orderId,
});

/** The orders that came of one split, asked of any of them or of their parent. */
export const splitFamilyQuery = (orderId: string): NativeQuery<OrderListRow[]> => ({
  key: ["splitFamily", orderId],
  read: () => unwrap(commands.siblingOrders(orderId)),
  reloadOn: SELLING_EVENTS,
});

export const openOrdersQuery: NativeQuery<OrderListRow[]> = {
  key: ["orders", "open"],
  read: () => unwrap(commands.listOrders({ openOnly: true })),
  reloadOn: SELLING_EVENTS,
};
