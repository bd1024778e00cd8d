import { unwrap } from "@/native/answer";
import {
  commands,
  type ExternalOrderView,
  type OrderEventView,
  type OrderTicketView,
  type OrderView,
} from "@/native/bindings.gen";
import type { NativeQuery } from "@/native/query";

/** All that is known of one order. */
export interface OrderRecord {
  order: OrderView;
  events: OrderEventView[];
  tickets: OrderTicketView[];
  /** The order as its platform sent it. */
  external: ExternalOrderView | null;
}

async function readRecord(orderId: string): Promise<OrderRecord | null> {
  const order = await unwrap(commands.getOrder(orderId));
  if (!order) return null;
  const [events, tickets, external] = await Promise.all([
    unwrap(commands.getOrderEvents(orderId)),
    unwrap(commands.getOrderTickets(orderId)),
    order.externalRef ? unwrap(commands.getExternalOrder(order.externalRef)) : null,
  ]);
  return { order, events, tickets, external };
}

export const orderRecordQuery = (orderId: string): NativeQuery<OrderRecord | null> => ({
  key: ["order", orderId, "record"],
  read: () => readRecord(orderId),
  reloadOn: (event) => event.orderId === orderId || /^order\.(un)?split/.test(event.type),
});
