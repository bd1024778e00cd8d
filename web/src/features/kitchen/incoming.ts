// The platform orders waiting for the kitchen's answer: how the screen reads them, and which came from a store.

import type { AcceptWindow } from "@/domain/external-order/intake-config";
import { publishedListingTypes } from "@/domain/external-order/use-intake-settings";
import { getSetting } from "@/domain/settings";
import type { DecisionPoint } from "@/domain/stations";
import { unwrap } from "@/native/answer";
import { commands, type ExternalOrderView } from "@/native/bindings.gen";

export const INBOX_KEY = ["kitchenInbox"] as const;

export const inboxQuery = {
  key: INBOX_KEY,
  // Only the orders still waiting: the handled ones of every past day stay where they are.
  read: () => unwrap(commands.listExternalOrders(false)),
  reloadOn: () => true,
} as const;

export function isStoreListing(order: ExternalOrderView): boolean {
  return getSetting(publishedListingTypes)[order.bridgeVenueId ?? ""]?.[order.platform] === "store";
}

export interface IncomingProps {
  order: ExternalOrderView;
  point: DecisionPoint;
  window: AcceptWindow;
}
