// A platform order as the order board shows it: the bridge's order form, made from the engine's row.

import { t } from "@/i18n";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { type AcceptWindow, answerDeadline } from "./intake-config";
import { rejectReasonText } from "./reject-reasons";

export { answerDeadline };

/** Where a platform order stands on the board. */
export type BoardState =
  "pending" | "in_preparation" | "ready" | "picked_up" | "completed" | "rejected" | "cancelled";

/** The board's state of a row: an accepted one by what the platform was last told. */
export function boardState(row: Pick<ExternalOrderView, "status" | "lastSyncedState">): BoardState {
  if (row.status === "pending") return "pending";
  if (row.status === "rejected" || row.status === "cancelled") return row.status;
  if (row.status !== "accepted") return "cancelled";
  const last = row.lastSyncedState;
  return last === "ready" || last === "picked_up" || last === "completed" ? last : "in_preparation";
}

/** Cash on a take-away: the customer pays at the counter when collecting. */
export const paidAtCounter = (row: Pick<ExternalOrderView, "paymentType" | "orderType">) =>
  row.paymentType === "cash_on_delivery" && row.orderType === "take_away";

export interface BoardOrderItem {
  externalId: string;
  name: string;
  quantity: number;
  unitPrice: number;
  unitPriceOriginal?: number;
  unitPriceExpected?: number;
  modifiers: {
    externalId: string;
    name: string;
    price: number;
    priceOriginal: number;
    priceExpected: number;
  }[];
  notes?: string;
  mappedVariantId: string | null;
  gtin?: string;
  /** A line sold by weight or volume: how much was ordered, in thousandths of the unit. */
  measure?: { quantityMilli: number; unit: string };
}

export interface BoardOrder {
  id: string;
  externalId: string;
  platform: string;
  displayCode: string | null;
  /** The order's brand. */
  venueId: string;
  state: BoardState;
  placedAt: string;
  stateHistory: { state: string; at: string }[];
  acceptDeadline?: string;
  courier?: { name?: string; phone?: string; etaAt?: string };
  isPreOrder: boolean;
  scheduledFor?: string;
  readyBy?: string;
  paymentType: string;
  customer: { name?: string; phone?: string; note?: string };
  items: BoardOrderItem[];
  fulfillment: "customer_pickup" | "merchant_delivery" | "platform_delivery";
  stateReason?: string;
  totals: { itemsTotal: number; grandTotal: number; currency: string };
  platformBrand: ExternalOrderView["platformBrand"];
  isTest: boolean;
  /** How the customer paid, where the bridge said; the engine's rows keep only the payment type. */
  payment?: {
    method: "counter" | "card" | "bank" | "wallet";
    state?: "unpaid" | "paid" | "refunded";
    provider?: string;
    reference?: string;
  };
  /** The customer's review, where the bridge has one. */
  review?: { rating?: number; maxRating?: number; comment?: string; reviewedAt?: string };
}

const VENUE_CANCELLED = "venue_cancelled: ";
/** The engine keeps a platform's cancel under this word, alone or before ": " and what the intake said. */
const PLATFORM_CANCELLED = "platform_cancelled";

/** A cancel that the platform sent: as the engine keeps it, or as the intake's own words from before. */
const isPlatformCancel = (reason: string) =>
  reason === PLATFORM_CANCELLED ||
  reason.startsWith(`${PLATFORM_CANCELLED}: `) ||
  reason.startsWith("platform ");

/** What the platform itself said of its cancel, once the engine's word and the intake's frame are taken off. */
function platformWords(reason: string): string | undefined {
  const told = reason.startsWith(`${PLATFORM_CANCELLED}: `)
    ? reason.slice(PLATFORM_CANCELLED.length + 2)
    : reason;
  const words = told.match(/^platform (?:cancelled|rejected) — (.+)$/su)?.[1]?.trim();
  return words || undefined;
}

function reasonOf(row: ExternalOrderView): string | undefined {
  const reason = row.endReason;
  if (!reason) return undefined;
  if (reason.startsWith(VENUE_CANCELLED)) {
    return t("tessaron.intake.board.cancelled_here", { reason: reason.slice(VENUE_CANCELLED.length) });
  }
  if (row.status === "cancelled" && row.localOrderId && isPlatformCancel(reason)) {
    const wasReady = row.lastSyncedState === "ready" || row.lastSyncedState === "picked_up";
    return t(
      wasReady
        ? "tessaron.intake.board.cancelled_after_ready"
        : "tessaron.intake.board.cancelled_after_accept",
    );
  }
  if (reason === "not_collected") return t("tessaron.intake.board.not_collected");
  if (reason === "unaccepted") return t("tessaron.intake.board.unaccepted");
  if (row.status === "cancelled" && isPlatformCancel(reason)) {
    const words = platformWords(reason);
    return words
      ? t("tessaron.intake.board.cancelled_before_accept_said", { words })
      : t("tessaron.intake.board.cancelled_before_accept");
  }
  if (row.status === "rejected") return rejectReasonText(reason);
  return reason;
}

function historyOf(row: ExternalOrderView, state: BoardOrder["state"]): BoardOrder["stateHistory"] {
  if (row.stateHistory.length > 0) return row.stateHistory;
  return [
    { state: "pending", at: row.receivedAt },
    ...(row.acceptedAt ? [{ state: "in_preparation", at: row.acceptedAt }] : []),
    ...(state !== "pending" && state !== "in_preparation" ? [{ state, at: row.updatedAt }] : []),
  ];
}

const present = <T extends object>(entries: T) =>
  Object.fromEntries(
    Object.entries(entries).filter(([, value]) => value !== null && value !== undefined),
  ) as {
    [K in keyof T]?: NonNullable<T[K]>;
  };

export interface BoardContext {
  window: AcceptWindow;
  /** The venue's currency code. */
  currency: string;
  /** A catalog item's barcode, for the packer's scan. */
  gtinOf?: (catalogItemId: string, brand: string) => string | undefined;
}

export function boardOrder(row: ExternalOrderView, { window, currency, gtinOf }: BoardContext): BoardOrder {
  const state = boardState(row);
  const courier = present({ name: row.courierName, phone: row.courierPhone, etaAt: row.courierEtaAt });
  const readyBy =
    row.acceptedAt && row.prepTimeMinutes !== null
      ? new Date(Date.parse(row.acceptedAt) + row.prepTimeMinutes * 60_000).toISOString()
      : row.readyBy;
  const deadline = state === "pending" ? answerDeadline(row, window) : undefined;
  const reason = reasonOf(row);
  return {
    id: row.id,
    externalId: row.id,
    platform: row.platform,
    displayCode: row.displayCode,
    venueId: row.brand,
    state,
    placedAt: row.receivedAt,
    stateHistory: historyOf(row, state),
    ...(deadline && { acceptDeadline: deadline.at }),
    ...(Object.keys(courier).length > 0 && { courier }),
    isPreOrder: row.scheduledFor !== null,
    ...(row.scheduledFor && { scheduledFor: row.scheduledFor }),
    ...(readyBy && { readyBy }),
    paymentType: row.paymentType,
    customer: present({ name: row.customerName, phone: row.customerPhone, note: row.customerNote }),
    items: row.items.map((line) => {
      const gtin = line.catalogItemId ? gtinOf?.(line.catalogItemId, line.brand ?? row.brand) : undefined;
      return {
        externalId: line.externalId,
        name: line.name,
        quantity: line.qty,
        unitPrice: line.unitPriceMinor,
        ...present({
          unitPriceOriginal: line.unitPriceOriginalMinor,
          unitPriceExpected: line.unitPriceExpectedMinor,
        }),
        modifiers: line.modifiers.map((modifier) => ({
          externalId: modifier.name,
          name: modifier.name,
          price: modifier.priceDeltaMinor,
          priceOriginal: modifier.priceDeltaOriginalMinor ?? modifier.priceDeltaMinor,
          priceExpected: modifier.priceDeltaExpectedMinor ?? modifier.priceDeltaMinor,
        })),
        ...present({ notes: line.note }),
        mappedVariantId: line.catalogItemId ?? null,
        ...(gtin && { gtin }),
        ...(line.measure && { measure: line.measure }),
      };
    }),
    fulfillment:
      row.orderType === "take_away"
        ? "customer_pickup"
        : row.deliveredBy === "venue"
          ? "merchant_delivery"
          : "platform_delivery",
    ...(reason !== undefined && { stateReason: reason }),
    totals: {
      // The basket as the bridge totalled it; else its lines, each with its modifiers.
      itemsTotal:
        row.itemsTotalMinor ??
        row.items.reduce(
          (sum, line) =>
            sum +
            line.qty *
              (line.unitPriceMinor +
                line.modifiers.reduce((extra, modifier) => extra + modifier.priceDeltaMinor, 0)),
          0,
        ),
      grandTotal: row.totalMinor,
      currency,
    },
    platformBrand: row.platformBrand,
    isTest: row.isTest,
  };
}
