// The order bridge's records: its order, the messages of its order stream, its sessions and its error body.

import {
  anything,
  boolean,
  dateTime,
  integer,
  list,
  mapOf,
  nonEmptyText,
  nullable,
  number,
  oneOf,
  optional,
  type Read,
  record,
  tagged,
  text,
  uuid,
} from "./shapes";

export const ORDER_STATES = [
  "pending",
  "accepted",
  "in_preparation",
  "ready",
  "picked_up",
  "completed",
  "rejected",
  "cancelled",
  "failed",
] as const;
export type OrderState = (typeof ORDER_STATES)[number];

const orderState = oneOf(ORDER_STATES);
const nonNegative = integer(0);
const positive = integer(1);
const whole = integer();

/** A platform's id as the bridge names it. One this till does not know is still an order (see the capabilities). */
const platformId = nonEmptyText;

const modifier = record({
  externalId: text,
  name: text,
  price: whole,
  priceOriginal: optional(whole),
  priceExpected: optional(whole),
});

const item = record({
  externalId: text,
  sku: optional(text),
  name: text,
  quantity: positive,
  unitPrice: whole,
  unitPriceOriginal: optional(whole),
  unitPriceExpected: optional(whole),
  modifiers: list(modifier),
  notes: optional(text),
  gtin: optional(text),
  weightGrams: optional(number),
  measure: optional(record({ quantity: number, unit: oneOf(["g", "ml"]) })),
  /** The venue's catalog item the bridge mapped the line to. */
  mappedVariantId: nullable(text),
  brand: optional(text),
});

const promotion = record({
  id: optional(text),
  name: optional(text),
  externalRef: optional(text),
  type: optional(text),
  discountMinor: optional(nonNegative),
  venueSponsoredMinor: optional(nonNegative),
  lines: optional(
    list(record({ externalId: text, quantity: optional(positive), discountMinor: nonNegative })),
  ),
});

const address = record({
  formatted: optional(text),
  street: optional(text),
  line2: optional(text),
  apartment: optional(text),
  floor: optional(text),
  entrance: optional(text),
  building: optional(text),
  accessCode: optional(text),
  company: optional(text),
  city: optional(text),
  postcode: optional(text),
  country: optional(text),
  instructions: optional(text),
  coordinates: optional(record({ lat: number, lng: number })),
  noContact: optional(boolean),
});

export const bridgeOrder = record({
  /** The bridge's canonical id, which is the till's external order id. */
  id: uuid,
  platform: platformId,
  /** The platform's own id of the order. */
  externalId: text,
  displayCode: optional(text),
  venueId: text,
  state: orderState,
  placedAt: dateTime,
  acceptDeadline: optional(dateTime),
  isPreOrder: boolean,
  scheduledFor: optional(dateTime),
  readyBy: optional(dateTime),
  paymentType: oneOf(["prepaid", "cash_on_delivery"]),
  payment: optional(
    record({
      method: oneOf(["counter", "card", "bank", "wallet"]),
      state: optional(oneOf(["unpaid", "paid", "refunded"])),
      provider: optional(text),
      reference: optional(text),
    }),
  ),
  fulfillment: optional(oneOf(["platform_delivery", "customer_pickup", "merchant_delivery"])),
  customer: record({ name: optional(text), phone: optional(text), note: optional(text) }),
  items: list(item),
  totals: record({
    itemsTotal: whole,
    fees: optional(whole),
    discount: optional(whole),
    grandTotal: whole,
    currency: text,
  }),
  review: optional(
    record({
      rating: optional(number),
      maxRating: optional(number),
      comment: optional(text),
      reviewedAt: optional(dateTime),
    }),
  ),
  stateReason: optional(text),
  /** When the platform was told the order is almost ready. */
  readySoonAt: optional(dateTime),
  courier: optional(record({ name: optional(text), phone: optional(text), etaAt: optional(dateTime) })),
  deliveryAddress: optional(address),
  /** The platform's own brand that the order came through. */
  platformBrand: optional(record({ key: text, name: optional(text) })),
  isTest: optional(boolean),
  remake: optional(record({ originalExternalId: text, fault: optional(oneOf(["venue", "platform"])) })),
  promotions: optional(nullable(list(promotion))),
  stateHistory: optional(list(record({ state: orderState, at: dateTime }))),
  /** The platform's own document. */
  raw: anything,
});

export type BridgeOrder = Read<typeof bridgeOrder>;
export type BridgeOrderItem = BridgeOrder["items"][number];

const optionalCount = optional(whole);

export const streamMessage = tagged("type", {
  "order.created": record({ venueId: text, order: bridgeOrder, serverTime: dateTime }),
  "order.updated": record({
    venueId: text,
    orderId: text,
    state: orderState,
    reason: optional(text),
    serverTime: dateTime,
  }),
  "sync.status": record({
    venueId: text,
    platform: platformId,
    phase: oneOf(["importing", "pushing", "polling", "reconciling", "idle", "error"]),
    counts: optional(
      record({
        upserts: optionalCount,
        delists: optionalCount,
        availability: optionalCount,
        stock: optionalCount,
        errors: optionalCount,
      }),
    ),
    lastError: optional(text),
    step: optional(
      record({
        key: text,
        index: optional(positive),
        total: optional(positive),
        plan: optional(list(text)),
        checks: optional(nonNegative),
      }),
    ),
    serverTime: dateTime,
  }),
  "venue.alert": record({
    venueId: text,
    platform: platformId,
    /** Known kinds: `rejection_streak`, `venue_offline`, `opening_hours_updated`; others are passed on. */
    kind: text,
    status: oneOf(["triggered", "recovered", "info"]),
    detectedAt: dateTime,
    details: optional(mapOf(text)),
    serverTime: dateTime,
  }),
  "settlement.adjustment": record({
    venueId: text,
    platform: platformId,
    adjustment: record({
      id: text,
      platform: platformId,
      orderExternalId: text,
      orderId: optional(text),
      at: dateTime,
      amountMinor: whole,
      currency: text,
      description: text,
      reasons: list(record({ key: text, description: text })),
      receivedAt: dateTime,
    }),
    serverTime: dateTime,
  }),
  "connection.state": record({ venueId: text, connected: boolean }),
});

export type StreamMessage = Read<typeof streamMessage>;

/** A session of this device at the bridge. */
export const bridgeSession = record({
  sessionToken: nonEmptyText,
  expiresAt: dateTime,
  refreshToken: nonEmptyText,
  venueId: optional(text),
  locationId: optional(text),
  org: optional(record({ id: text, displayName: text })),
});

export type BridgeSession = Read<typeof bridgeSession>;

export const ERROR_CODES = [
  "unauthorized",
  "forbidden",
  "conflict",
  "not_found",
  "validation",
  "unsupported",
  "not_implemented",
  "internal",
  "adapter_refused",
  "menu_mode_conflict",
  "venue_out_of_scope",
] as const;

/** What the bridge answers a failure with. */
export const errorBody = record({ error: text, code: oneOf(ERROR_CODES) });

/** The `picked` list of a status change: what was packed of each line of a store order. */
export interface PickedLine {
  externalId: string;
  amount: number;
  replacement?: {
    sku: string;
    name?: string;
    quantity: number;
    unitPriceMinor: number;
    measure?: PickedMeasure;
  };
  measure?: PickedMeasure;
}

export interface PickedMeasure {
  quantity: number;
  unit: "g" | "kg" | "ml" | "l";
}
