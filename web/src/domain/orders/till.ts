// What the till of this window is working on. It outlives the screen, so the order is still there when
// someone comes back from another screen, and other features may follow or set it.

import type { ReactNode } from "react";
import { create } from "zustand";
import { t } from "@/i18n";
import type { OrderKind, OrderView, SubmitOutcome } from "@/native/bindings.gen";
import type { CatalogEntry } from "../catalog/published";
import { dates } from "../dates";
import { useDeviceStore } from "../device";
import { tell } from "../notices";
import { daypartAt } from "../pricing/dayparts";
import { boundPriceList, priceLists, pricingBindings } from "../pricing/price-lists";
import { getSetting } from "../settings";
import { type Showing, submitWithApproval } from "../submit";
import { venue } from "../venue/settings";

export const TILL_PATH = "/";

interface TillState {
  orderId: string | undefined;
  /** The order exists only in this terminal's offline buffer, and `orderId` is its local id. */
  offline: boolean;
  /** The list that the master will price an offline order from. */
  offlinePriceListId?: string;
  /** The payment panel stands in the catalog's place. */
  paying: boolean;
}

export const useTill = create<TillState>(() => ({ orderId: undefined, offline: false, paying: false }));

/** Puts an order on the till, or none. From another screen, navigate to `TILL_PATH` afterwards. */
export function showOrder(orderId: string | undefined, { paying = false } = {}) {
  useTill.setState({ orderId, offline: false, paying });
}

export function showOfflineOrder(localOrderId: string) {
  useTill.setState({ orderId: localOrderId, offline: true, paying: false });
}

// Back in touch, the buffer is replayed and the local id stops meaning anything.
useDeviceStore.subscribe(({ link }, before) => {
  if (link === "live" && before.link !== "live" && useTill.getState().offline) showOrder(undefined);
});

/** When a command went into the offline buffer, says so, shows its order and answers true. */
export function followIfQueued({ bufferedLocalOrderId }: SubmitOutcome): boolean {
  if (!bufferedLocalOrderId) return false;
  tell({ tone: "info", title: t("tessaron.order.offline_queued_toast"), id: "offline-queued" });
  showOfflineOrder(bufferedLocalOrderId);
  return true;
}

export interface NewOrder {
  orderType: OrderKind;
  /** The venue's first unless it is given. */
  brand?: string;
  tableId?: string;
  customerName?: string;
  guestCount?: number;
  reservationId?: string;
}

const CHANNELS = { dine_in: "dine_in", take_away: "takeaway", delivery: "delivery" } as const;

function priceListFor(orderType: OrderKind) {
  const daypart = daypartAt(getSetting(venue.dayparts), dates().wallClock().time);
  const context = { orderType, channel: CHANNELS[orderType], daypart };
  const { rules } = getSetting(pricingBindings);
  return boundPriceList(rules, getSetting(priceLists).lists, context, getSetting(venue.currency));
}

/** The name of a dine-in order that has neither a table nor a customer's name. */
export const WALK_IN_TAB = "walk-in";

/** Opens an order and puts it on the till. A refusal has been shown when this answers false. */
export async function openOrder(order: NewOrder, showing?: Showing): Promise<boolean> {
  const dineIn = order.orderType === "dine_in";
  const tableId = dineIn ? order.tableId : undefined;
  const outcome = await submitWithApproval(
    "order.open",
    {
      orderType: order.orderType,
      channel: CHANNELS[order.orderType],
      brand: order.brand ?? getSetting(venue.brands)[0]?.slug ?? "",
      tableId,
      tabName: tableId ? undefined : order.customerName?.trim() || (dineIn ? WALK_IN_TAB : undefined),
      guestCount: (dineIn && order.guestCount) || undefined,
      reservationId: order.reservationId,
    },
    "",
    showing,
  );
  if (!outcome) return false;
  if (followIfQueued(outcome)) useTill.setState({ offlinePriceListId: priceListFor(order.orderType)?.id });
  else showOrder(outcome.events[0]?.orderId ?? undefined);
  return true;
}

export interface AddRequest {
  /** The amount on a scale's label, which spares the amount prompt and the options. */
  label?: { qtyMilli: number; labelPriceMinor?: number };
  /** Called when the add has to ask for something first: an order, an age, an amount or options. */
  onQuestion?(): void;
}

export interface AgeQuestion {
  minimumAge: number;
  /** What is being served. */
  what: string;
  details?: ReactNode;
}

/** What a scanner may do with the till that it is mounted in. */
export interface TillControls {
  /** Absent with no order, and for an offline one. */
  order: OrderView | undefined;
  /** The brand whose catalog is showing. */
  brand: string;
  /** Takes an item through the steps of a tap. Answers whether it reached the order. */
  add(entry: CatalogEntry, request?: AddRequest): Promise<boolean>;
  /** Answers true at once when the order is cleared for that age, else asks and records the check. */
  clearAge(question: AgeQuestion): Promise<boolean>;
}
