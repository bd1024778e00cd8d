// @vitest-environment node

import { describe, expect, it } from "vitest";
import { platformCapabilities } from "@/domain/external-order/platforms";
import {
  acceptedOrder,
  connectionState,
  newOrder,
  orderCreated,
  orderUpdated,
  preOrder,
  settlementAdjustment,
  storeOrder,
  syncStatus,
  venueAlert,
} from "../../../../tests/support/order-bridge";
import { errorFromAnswer, isCredentialRejected, isOutOfScope } from "./bridge-errors";
import { retryWaitMs } from "./bridge-http";
import { bridgeOrder } from "./bridge-order";
import { readMessage } from "./order-stream";
import { attempt } from "./shapes";

type Line = Record<string, unknown>;
type Order = Record<string, unknown> & { items: [Line, ...Line[]] };

const read = (order: unknown) => attempt(bridgeOrder, order);
const problemOf = (order: unknown) => {
  const result = read(order);
  return "problem" in result ? result.problem.message : undefined;
};

describe("the bridge order", () => {
  it("reads every kind of order the bridge sends, and drops keys it does not know", () => {
    for (const order of [
      newOrder({ venueId: "v1" }),
      acceptedOrder({ venueId: "v1" }),
      preOrder({ venueId: "v1" }),
      storeOrder({ venueId: "v1" }),
    ]) {
      const result = read({ ...order, loyaltyTier: "gold" });
      expect(problemOf(order)).toBeUndefined();
      expect("value" in result && result.value).not.toHaveProperty("loyaltyTier");
    }
    const shop = read(storeOrder({ venueId: "v1" }));
    expect("value" in shop && shop.value.items.map((item) => [item.gtin, item.mappedVariantId])).toEqual([
      ["4740012345678", "item-milk"],
      ["2012345000004", null],
    ]);
  });

  const spoil = (change: (order: Order) => void) => {
    const order = structuredClone(newOrder({ venueId: "v1" })) as unknown as Order;
    change(order);
    return order;
  };

  it.each([
    ["a missing id", (o: Order) => delete o.id, "id: expected a value"],
    ["an id that is no UUID", (o: Order) => (o.id = "order-1"), "id: expected a UUID"],
    ["an unknown state", (o: Order) => (o.state = "lost"), "state: expected one of pending"],
    [
      "a time without its offset",
      (o: Order) => (o.placedAt = "2026-03-14T11:00:00"),
      "placedAt: expected a date-time",
    ],
    [
      "a quantity of 0",
      (o: Order) => (o.items[0].quantity = 0),
      "items[0].quantity: expected a whole number ≥ 1",
    ],
    [
      "a price with a fraction",
      (o: Order) => (o.items[0].unitPrice = 9.5),
      "items[0].unitPrice: expected a whole number",
    ],
    [
      "a line without its mapping",
      (o: Order) => delete o.items[0].mappedVariantId,
      "items[0].mappedVariantId",
    ],
    [
      "a measure in kilograms",
      (o: Order) => (o.items[0].measure = { quantity: 1, unit: "kg" }),
      "items[0].measure.unit",
    ],
    ["totals without a currency", (o: Order) => delete (o.totals as Order).currency, "totals.currency"],
    ["a payment type it does not know", (o: Order) => (o.paymentType = "voucher"), "paymentType"],
    [
      "a null where a text may be missing",
      (o: Order) => (o.displayCode = null),
      "displayCode: expected a text",
    ],
    ["a customer that is a text", (o: Order) => (o.customer = "Mia"), "customer: expected an object"],
    ["no platform document", (o: Order) => delete o.raw, "raw: expected a value"],
  ])("refuses %s", (_, change, problem) => {
    expect(problemOf(spoil(change))).toContain(problem);
  });

  it("takes a null list of promotions, a null mapping and an offset other than UTC", () => {
    const order = spoil((o) => {
      o.promotions = null;
      o.placedAt = "2026-03-14T13:00:00.123+02:00";
      o.items[0].mappedVariantId = null;
    });
    expect(problemOf(order)).toBeUndefined();
  });
});

describe("the stream's messages", () => {
  const order = newOrder({ venueId: "v1" });

  it("reads each message the bridge sends", () => {
    const frames = [
      orderCreated(order),
      orderUpdated(order, "cancelled", "customer called"),
      orderUpdated(order, "picked_up"),
      syncStatus("v1", "bolt", "pushing", {
        counts: { upserts: 3 },
        step: { key: "items", index: 1, total: 2 },
      }),
      venueAlert("v1", "wolt", "venue_offline", "triggered", { details: { note: "tablet off" } }),
      settlementAdjustment("v1", "wolt"),
      connectionState("v1", false),
    ];
    expect(frames.map((frame) => readMessage(JSON.stringify(frame))?.type)).toEqual(
      frames.map((f) => f.type),
    );
  });

  it.each([
    ["text that is no JSON", "pong?"],
    ["a type it does not carry", JSON.stringify({ type: "order.deleted", venueId: "v1" })],
    [
      "an update without its server time",
      JSON.stringify({ ...orderUpdated(order, "ready"), serverTime: undefined }),
    ],
    ["a phase it does not know", JSON.stringify(syncStatus("v1", "bolt", "resting"))],
    [
      "a connection state as text",
      JSON.stringify({ type: "connection.state", venueId: "v1", connected: "yes" }),
    ],
    ["a new order that is not an order", JSON.stringify(orderCreated({ ...order, items: "none" } as never))],
  ])("drops %s", (_, frame) => {
    expect(readMessage(frame)).toBeUndefined();
  });
});

describe("the bridge's refusals", () => {
  it.each([
    [409, '{"error":"order is accepted","code":"conflict"}', "conflict", "order is accepted"],
    [500, '{"error":"adapter exploded"}', "unknown", "adapter exploded"],
    [502, '{"error":"gateway","code":"teapot"}', "unknown", "gateway"],
    [404, "", "unknown", "HTTP 404"],
    [503, "<html>down</html>", "unknown", "HTTP 503"],
  ])("reads a %i with %s", (status, body, code, message) => {
    expect(errorFromAnswer(status, body)).toMatchObject({ status, code, message });
  });

  it("tells a venue out of scope from a refused credential", () => {
    const outOfScope = errorFromAnswer(403, '{"error":"no","code":"venue_out_of_scope"}');
    const scopedElsewhere = errorFromAnswer(
      401,
      '{"error":"session is scoped to another venue","code":"unauthorized"}',
    );
    const refused = errorFromAnswer(401, '{"error":"device credential revoked","code":"unauthorized"}');
    expect(
      [outOfScope, scopedElsewhere, refused].map((error) => [
        isOutOfScope(error),
        isCredentialRejected(error),
      ]),
    ).toEqual([
      [true, false],
      [true, false],
      [false, true],
    ]);
  });

  it.each([
    ["2", 2000],
    ["0.5", 500],
    ["0", 1000],
    [undefined, 1000],
    ["soon", 1000],
    ["120", 30_000],
  ])("waits out a 429 whose retry-after is %s for %i ms", (retryAfter, waitMs) => {
    expect(retryWaitMs(retryAfter)).toBe(waitMs);
  });
});

describe("the platforms", () => {
  it("treats a platform it does not know as unable to refuse, with a deadline", () => {
    expect(platformCapabilities("foodly")).toMatchObject({ canReject: false, hasAcceptTimeout: true });
  });
});
