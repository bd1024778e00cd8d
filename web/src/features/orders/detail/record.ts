import { unwrap } from "@/native/answer";
import {
  commands,
  type ExternalOrderView,
  type OrderEventView,
  type OrderTicketView,
  type OrderView,
} from "@/native/bindings.gen";
import type { NativeQuery } from "@/native/query";
import { getItem } from "@/native/store";
import { LISTING_CACHE } from "@/services/intake/listings";
import { type FeesGoTo, feesGoTo } from "./external-order";

/** All that is known of one order. */
export interface OrderRecord {
  order: OrderView;
  events: OrderEventView[];
  tickets: OrderTicketView[];
  /** The order as its platform sent it. */
  external: ExternalOrderView | null;
  /** For a platform's order, whom its fees go to, when this device knows the platform's terms. */
  feesGoTo?: FeesGoTo;
}

async function readRecord(orderId: string): Promise<OrderRecord | null> {
  const order = await unwrap(commands.getOrder(orderId));
  if (!order) return null;
  const [events, tickets, external, listings] = await Promise.all([
    unwrap(commands.getOrderEvents(orderId)),
    unwrap(commands.getOrderTickets(orderId)),
    order.externalRef ? unwrap(commands.getExternalOrder(order.externalRef)) : null,
    order.platform ? getItem(LISTING_CACHE) : undefined,
  ]);
  return { order, events, tickets, external, feesGoTo: feesGoTo(listings, order.platform) };
}

export const orderRecordQuery = (orderId: string): NativeQuery<OrderRecord | null> => ({
  key: ["order", orderId, "record"],
  read: () => readRecord(orderId),
  reloadOn: (event) => event.orderId === orderId || /^order\.(un)?split/.test(event.type),
});
