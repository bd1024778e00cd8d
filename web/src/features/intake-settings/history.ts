// The bridge's order history as the settings and the listing page list it: within a range of days, by state
// and by a search, newest first, each order linked to what became of it on this terminal.

import { HOUR_MS } from "@/domain/calendar";
import type { BoardOrder } from "@/domain/external-order/board-order";
import { type RollingRange, rollingDates } from "@/domain/rolling-ranges";
import type { ExternalOrderView } from "@/native/bindings.gen";
import type { BridgeOrder } from "@/services/order-bridge/bridge-order";
import type { DateRange } from "@/ui";

export type RangePreset = "today" | "yesterday" | "week" | "month30" | "this_month" | "all" | "custom";

/** The history's own names of the periods that end with the business date. */
const ROLLING: Partial<Record<RangePreset, RollingRange>> = {
  today: "today",
  yesterday: "yesterday",
  week: "last7",
  month30: "last30",
  this_month: "month",
};

/** The days of a preset, counted back from the business date; none for all of them. */
export function rangeOf(
  preset: RangePreset,
  businessDate: string,
  custom?: DateRange,
): DateRange | undefined {
  if (preset === "custom") return custom;
  const rolling = ROLLING[preset];
  return rolling && rollingDates(rolling, businessDate);
}

export interface HistoryFilter {
  platform?: string;
  state?: string;
  search: string;
  /** Business days: each runs from its rollover hour to the next day's. */
  range?: DateRange;
  /** The venue's rollover hour; 0 when the day turns at midnight. */
  rolloverHour?: number;
}

/**
 * Placed within the range's business days, on this device's clock: from the rollover hour of the first day to just
 * before that hour on the day after the last, so that an order placed after midnight, while the day is still
 * yesterday's, stays with it.
 */
export function visibleOrders(orders: readonly BridgeOrder[], filter: HistoryFilter): BridgeOrder[] {
  const shift = (filter.rolloverHour ?? 0) * HOUR_MS;
  const from = filter.range
    ? new Date(`${filter.range.from}T00:00:00`).getTime() + shift
    : Number.NEGATIVE_INFINITY;
  const to = filter.range
    ? new Date(`${filter.range.to}T23:59:59.999`).getTime() + shift
    : Number.POSITIVE_INFINITY;
  const words = filter.search.trim().toLowerCase();
  return orders
    .filter((order) => {
      const placed = Date.parse(order.placedAt);
      if (!(placed >= from && placed <= to)) return false;
      if (filter.platform && order.platform !== filter.platform) return false;
      if (filter.state && order.state !== filter.state) return false;
      if (words === "") return true;
      return [order.id, order.displayCode, order.customer.name, order.customer.phone].some((field) =>
        field?.toLowerCase().includes(words),
      );
    })
    .sort((a, b) => Date.parse(b.placedAt) - Date.parse(a.placedAt));
}

export type HistoryLink =
  | { kind: "numbered"; number: string; localOrderId: string }
  | { kind: "opened"; localOrderId: string }
  | { kind: "missing"; localOrderId?: undefined }
  | { kind: "not_here"; localOrderId?: undefined };

/** What became of a bridge order here. A platform order has no number of its own: it goes by its code. */
export function historyLink(order: BridgeOrder, row: ExternalOrderView | undefined): HistoryLink {
  if (row?.localOrderId) {
    const number = row.displayCode ?? order.displayCode;
    return number
      ? { kind: "numbered", number, localOrderId: row.localOrderId }
      : { kind: "opened", localOrderId: row.localOrderId };
  }
  return row?.status === "accepted" ? { kind: "missing" } : { kind: "not_here" };
}

/** The bridge's order in the shape of the board's details. */
export function boardOfBridge(order: BridgeOrder): BoardOrder {
  // The board has no column of its own for an accepted order, nor for one that failed.
  const state: BoardOrder["state"] =
    order.state === "accepted" ? "in_preparation" : order.state === "failed" ? "cancelled" : order.state;
  return {
    id: order.id,
    externalId: order.externalId,
    platform: order.platform,
    displayCode: order.displayCode ?? null,
    venueId: order.venueId,
    state,
    placedAt: order.placedAt,
    stateHistory: order.stateHistory ?? [],
    ...(order.acceptDeadline && { acceptDeadline: order.acceptDeadline }),
    ...(order.courier && { courier: order.courier }),
    isPreOrder: order.isPreOrder,
    ...(order.scheduledFor && { scheduledFor: order.scheduledFor }),
    ...(order.readyBy && { readyBy: order.readyBy }),
    paymentType: order.paymentType,
    customer: order.customer,
    items: order.items.map((item) => ({
      externalId: item.externalId,
      name: item.name,
      quantity: item.quantity,
      unitPrice: item.unitPrice,
      ...(item.unitPriceOriginal !== undefined && { unitPriceOriginal: item.unitPriceOriginal }),
      ...(item.unitPriceExpected !== undefined && { unitPriceExpected: item.unitPriceExpected }),
      modifiers: item.modifiers.map((modifier) => ({
        externalId: modifier.externalId,
        name: modifier.name,
        price: modifier.price,
        priceOriginal: modifier.priceOriginal ?? 0,
        priceExpected: modifier.priceExpected ?? 0,
      })),
      ...(item.notes !== undefined && { notes: item.notes }),
      mappedVariantId: item.mappedVariantId,
      ...(item.gtin !== undefined && { gtin: item.gtin }),
    })),
    fulfillment: order.fulfillment ?? "platform_delivery",
    ...(order.stateReason !== undefined && { stateReason: order.stateReason }),
    totals: {
      itemsTotal: order.totals.itemsTotal,
      grandTotal: order.totals.grandTotal,
      currency: order.totals.currency,
    },
    platformBrand: order.platformBrand ?? null,
    isTest: order.isTest ?? false,
    ...(order.payment && { payment: order.payment }),
    ...(order.review && { review: order.review }),
  };
}

/** "★ 4/5", with " LOW" at two fifths or less and " 💬" with a comment; none without rating or comment. */
export function reviewText(review: BridgeOrder["review"]): string | undefined {
  if (!review) return undefined;
  const { rating, maxRating, comment } = review;
  const commented = typeof comment === "string" && comment.trim() !== "";
  if (rating === undefined && !commented) return undefined;
  const max = maxRating && maxRating > 0 ? maxRating : 5;
  const stars = rating === undefined ? "★" : `★ ${rating}/${max}`;
  const low = rating !== undefined && rating / max <= 0.4 ? " LOW" : "";
  return `${stars}${low}${commented ? " 💬" : ""}`;
}
