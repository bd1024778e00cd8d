// @vitest-environment node

import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { WebSocket } from "ws";
import { FakeIntakeNative } from "../../../../tests/support/intake-native";
import { ManualTimers } from "../../../../tests/support/manual-timers";
import {
  acceptedOrder,
  type BridgeOrder,
  newOrder,
  type OrderBridge,
  preOrder,
  settlementAdjustment,
  startOrderBridge,
} from "../../../../tests/support/order-bridge";
import { fetchTransport } from "../order-bridge/bridge-http";
import { bridgeOrder } from "../order-bridge/bridge-order";
import type { StreamSocket } from "../order-bridge/order-stream";
import { IntakeEngine } from "./intake-engine";
import type { IntakeNotice } from "./intake-signals";
import { createIntakeStore } from "./intake-store";
import { brandContext, receivePayload } from "./receive-payload";

let bridge: OrderBridge;
let clock: ManualTimers;
let native: FakeIntakeNative;
let notices: IntakeNotice[];
let chimes: string[];
let engine: IntakeEngine;
let store: ReturnType<typeof createIntakeStore>;

const ROW = { bridgeVenueId: "v1", brands: ["pizza"], fallbackBrand: "pizza" };

beforeAll(async () => {
  bridge = await startOrderBridge({ venues: [{ venueId: "v1" }], now: () => clock.now() });
});
afterAll(() => bridge.stop());

beforeEach(() => {
  clock = new ManualTimers(Date.now());
  bridge.requests.length = 0;
  bridge.orders.clear();
  native = new FakeIntakeNative({
    "intake.enabled": true,
    "intake.bridge": { baseUrl: `${bridge.baseUrl}/` },
    "intake.venueMap": [ROW],
    "intake.autoAccept": { enabled: true, prepTimeMinutes: 15 },
    "venue.currency": "EUR",
  });
  native.deviceCredential = bridge.enrollDevice(["v1"]);
  notices = [];
  chimes = [];
  store = createIntakeStore();
  engine = new IntakeEngine({
    native,
    store,
    signals: { notice: (notice) => notices.push(notice), chime: (slot) => chimes.push(slot) },
    transport: fetchTransport,
    timers: clock,
    openSocket: (url) => new WebSocket(url) as unknown as StreamSocket,
  });
});
afterEach(() => engine.stop());

async function startLive() {
  const stream = bridge.nextStream("v1");
  await engine.start({ role: "master" });
  return stream;
}

const acceptsOf = () => bridge.requestsTo("POST /delivery/orders/:id/accept");

/** What the till would have received of a bridge order, had it seen it before. */
const payloadOf = (order: BridgeOrder) => receivePayload(bridgeOrder(order, ""), "v1", brandContext(ROW, []));

describe("receiving", () => {
  interface Case {
    until?: number;
    delay?: number;
    scheduled?: boolean;
  }
  it.each<[string, Case, object | undefined, number | undefined]>([
    ["a listing's prep time", {}, undefined, 15],
    ["its prep time with a busy kitchen", { until: 20 * 60_000, delay: 20 }, undefined, 35],
    ["its prep time alone once the busy period has passed", { until: -1, delay: 20 }, undefined, 15],
    ["a listing of its own", {}, { enabled: true, prepTimeMinutes: 25 }, 25],
    ["no prep time for a scheduled order", { scheduled: true }, undefined, undefined],
  ])("accepts a new order by itself with %s", async (_, busy, listing, prep) => {
    if (listing)
      native.setSetting("intake.autoAccept", { enabled: false, listings: { "v1::wolt": listing } });
    if (busy.until !== undefined) {
      const until = new Date(clock.now() + busy.until).toISOString();
      native.entries.set("intake_busy", {
        "v1/wolt": { bridgeVenueId: "v1", platform: "wolt", delayMinutes: busy.delay, until },
      });
    }
    await startLive();
    const order = bridge.placeOrder((busy.scheduled ? preOrder : newOrder)({ venueId: "v1" }));

    await vi.waitFor(() => expect(native.rows.get(order.id)?.lastSyncedState).toBe("in_preparation"));
    expect(acceptsOf().map((request) => request.body)).toEqual([
      prep === undefined ? {} : { prepTimeMinutes: prep },
    ]);
    expect(native.sent("external_order.accept")).toEqual([
      { externalOrderId: order.id, ...(prep !== undefined && { prepTimeMinutes: prep }) },
    ]);
    expect(native.commands.map((command) => [command.deviceId, command.staffId])).toContainEqual([
      "master",
      "intake-bridge",
    ]);
    expect(bridge.orders.get(order.id)?.state).toBe("in_preparation");
  });

  it("brings an order that the platform accepted during an outage to the kitchen, with its courier kept out of ids", async () => {
    const courier = { name: "Ott Tamm", phone: "+372 5123 4567" };
    const order = bridge.addOrder(acceptedOrder({ venueId: "v1", courier }));
    await startLive();

    await vi.waitFor(() => expect(native.rows.get(order.id)?.status).toBe("accepted"));
    expect(native.sent("external_order.request_decision")).toEqual([
      { externalOrderId: order.id, action: "accept", decisionPoint: "front" },
    ]);
    // The bridge has it accepted already: its conflict is the answer that it is.
    expect(acceptsOf()).toHaveLength(1);
    expect(acceptsOf()[0]?.status).toBe(409);
    await vi.waitFor(() => expect(native.rows.get(order.id)?.courierName).toBe("Ott Tamm"));
    const [courierCommand] = native.commands.filter(
      (command) => command.type === "external_order.courier_assign",
    );
    expect(courierCommand?.commandId).toMatch(new RegExp(`^extord-courier-${order.id}-[0-9a-f]{64}$`));
    expect(courierCommand?.commandId).not.toMatch(/Ott|5123/);
  });

  it.each<[string, { failedRequest?: boolean }, number]>([
    ["accepts an order received before a reload", {}, 1],
    ["leaves one that somebody has decided on", { failedRequest: true }, 0],
  ])("%s", async (_, { failedRequest }, accepts) => {
    const order = bridge.addOrder(newOrder({ venueId: "v1" }));
    const decisionRequest = failedRequest
      ? {
          requestId: "extord-decision-1",
          action: "accept",
          decisionPoint: "front",
          prepTimeMinutes: null,
          reason: null,
          requestedBy: "ana",
          deviceId: "till-1",
          error: "no answer",
        }
      : null;
    native.received(payloadOf(order), { decisionRequest });
    await startLive();

    await vi.waitFor(() => expect(native.sent("external_order.receive")).toHaveLength(1));
    // What follows the receive is local and quick; an accept would have reached the bridge by now.
    await new Promise((settled) => setTimeout(settled, 200));
    expect(acceptsOf()).toHaveLength(accepts);
    expect(native.rows.get(order.id)?.status).toBe(accepts ? "accepted" : "pending");
  });
});

describe("decisions", () => {
  const AT_GRILL = {
    commandId: "extord-decision-kds",
    deviceId: "kds-1",
    staffId: "kds",
    decisionPoint: "station:grill",
    prepTimeMinutes: 20,
  };
  const AT_FRONT = {
    commandId: "extord-decision-till",
    deviceId: "till-1",
    staffId: "ana",
    decisionPoint: "front",
  };

  /** A pending order with a request to accept it, as a kitchen screen or a till records it. */
  async function askedToAccept(
    order: BridgeOrder,
    { commandId, deviceId, staffId, ...request }: typeof AT_FRONT & { prepTimeMinutes?: number },
  ) {
    native.received(payloadOf(order));
    await native.submit({
      commandId,
      type: "external_order.request_decision",
      deviceId,
      staffId,
      issuedAt: new Date().toISOString(),
      payload: { externalOrderId: order.id, action: "accept", ...request },
    });
  }

  it("carries a station's accept to the platform on its next round", async () => {
    native.setSetting("intake.autoAccept", { enabled: false });
    const order = bridge.addOrder(newOrder({ venueId: "v1" }));
    await startLive();
    await vi.waitFor(() => expect(native.rows.get(order.id)).toBeDefined());
    await askedToAccept(order, AT_GRILL);

    clock.advance(60_000);
    await vi.waitFor(() => expect(native.rows.get(order.id)?.status).toBe("accepted"));
    expect(acceptsOf().map((request) => request.body)).toEqual([{ prepTimeMinutes: 20 }]);
    expect(native.rows.get(order.id)?.prepTimeMinutes).toBe(20);
  });

  it.each([
    ["in_preparation", "accepted", undefined],
    // What the bridge said is said as its words, in a frame that says whose they are.
    ["failed", "pending", "The ordering service said: “order is failed”"],
  ] as const)("takes a conflict while the platform has it %s as %s", async (state, status, error) => {
    native.setSetting("intake.autoAccept", { enabled: false });
    const order = bridge.addOrder(newOrder({ venueId: "v1", state }));
    await askedToAccept(order, AT_GRILL);
    await startLive();

    await vi.waitFor(() => expect(native.rows.get(order.id)?.status).toBe(status));
    await vi.waitFor(() =>
      expect(native.rows.get(order.id)?.decisionRequest?.error ?? undefined).toBe(error),
    );
    expect(acceptsOf().map((request) => request.status)).toEqual([409]);
  });

  it("fails a hung answer at its limit, while the other orders go on", async () => {
    native.setSetting("intake.autoAccept", { enabled: false });
    const hung = bridge.addOrder(newOrder({ venueId: "v1" }));
    await askedToAccept(hung, AT_GRILL);
    bridge.answerNext(`POST /delivery/orders/${hung.id}/accept`, { hang: true });
    await startLive();
    await vi.waitFor(() => expect(acceptsOf()).toHaveLength(1));

    const other = bridge.addOrder(newOrder({ venueId: "v1" }));
    await askedToAccept(other, AT_FRONT);
    expect(await engine.processDecision(other.id)).toBeUndefined();
    expect(native.rows.get(other.id)?.status).toBe("accepted");
    expect(native.rows.get(hung.id)?.decisionRequest?.error).toBeNull();

    clock.advance(20_000);
    await vi.waitFor(() =>
      expect(native.rows.get(hung.id)?.decisionRequest?.error).toBe(
        "The ordering service did not answer within 20 seconds.",
      ),
    );
    expect(native.rows.get(hung.id)?.status).toBe("pending");
  });
});

describe("settling", () => {
  it.each([
    [
      "a prepaid order for its basket where the platform keeps the fees",
      "prepaid",
      "platform_delivery",
      "platform",
      2000,
    ],
    [
      "a prepaid order for what it cost where the fees are the venue's",
      "prepaid",
      "platform_delivery",
      "venue",
      2290,
    ],
    [
      "a cash pickup by leaving it open for the counter",
      "cash_on_delivery",
      "customer_pickup",
      "venue",
      undefined,
    ],
  ] as const)("closes %s", async (_, paymentType, fulfillment, feesTo, tendered) => {
    const order = bridge.addOrder(acceptedOrder({ venueId: "v1", paymentType, fulfillment }));
    bridge.listings.v1 = [{ platform: "wolt", capabilities: { customerFeesAccrueTo: feesTo } }];
    const local = `local-${order.id}`;
    native.received(payloadOf(order), { status: "accepted", localOrderId: local });
    native.localOrders.set(local, { status: "open", paidMinor: 0, totalMinor: 2000 });
    await startLive();
    await vi.waitFor(() => expect(store.get().platformVenues.v1).toHaveLength(1));

    bridge.updateOrder(order.id, "completed");
    await vi.waitFor(() => expect(native.rows.get(order.id)?.lastSyncedState).toBe("completed"));
    if (tendered === undefined) {
      await vi.waitFor(() =>
        expect(notices.map((notice) => notice.title)).toContain(
          `Order ${order.displayCode} is paid at the counter — it stays open until the payment is taken`,
        ),
      );
      expect(native.localOrders.get(local)?.status).toBe("open");
      return;
    }
    await vi.waitFor(() => expect(native.localOrders.get(local)?.status).toBe("closed"));
    expect(native.sent("tender.apply")).toEqual([
      { orderId: local, method: "platform", platform: "wolt", amountMinor: tendered },
    ]);
  });
});

describe("the kitchen's progress", () => {
  it.each([
    [
      "tells the platform an order is ready once the kitchen is done, though the screens have not heard of its accept",
      true,
      "ready",
    ],
    ["leaves an order with the kitchen while some of it is still cooking", false, "in_preparation"],
  ] as const)("%s", async (_, done, state) => {
    await startLive();
    const order = bridge.placeOrder(newOrder({ venueId: "v1" }));
    await vi.waitFor(() => expect(native.rows.get(order.id)?.lastSyncedState).toBe("in_preparation"));
    expect(store.get().rows).toEqual([]);
    const asked: string[] = [];

    await engine.readyWhenCooked(`local-${order.id}`, async () => {
      asked.push(order.id);
      return done;
    });
    expect(asked).toEqual([order.id]);
    expect(bridge.orders.get(order.id)?.state).toBe(state);
    expect(native.rows.get(order.id)?.lastSyncedState).toBe(state);
    // A bump of an order of the venue's own asks nothing of the kitchen or the platform.
    await engine.readyWhenCooked("local-of-nobody", async () => {
      asked.push("nobody");
      return true;
    });
    expect(asked).toEqual([order.id]);
  });
});

describe("what the platform does on its own", () => {
  it.each([
    ["bolt", undefined, "unaccepted", true],
    ["wolt", "out of stock", "platform cancelled — out of stock", false],
  ])("records a %s cancel with reason %s as %s", async (platform, reason, endReason, unaccepted) => {
    native.setSetting("intake.autoAccept", { enabled: false });
    const order = bridge.addOrder(newOrder({ venueId: "v1", platform }));
    await startLive();
    await vi.waitFor(() => expect(native.rows.get(order.id)).toBeDefined());

    bridge.updateOrder(order.id, "cancelled", reason);
    await vi.waitFor(() => expect(native.rows.get(order.id)?.endReason).toBe(endReason));
    expect(store.get().unacceptedCancels["v1/bolt"] !== undefined).toBe(unaccepted);
    const [notice] = notices;
    if (unaccepted) {
      expect(notice).toMatchObject({
        title: `Bolt Food cancelled order #${order.displayCode} — not accepted in time`,
        description: expect.stringContaining("Bolt Food closes the store"),
      });
    }
  });

  it("leaves a deduction to the listing's Deductions tab: it sends nothing, says nothing and streams on", async () => {
    native.setSetting("intake.autoAccept", { enabled: false });
    const order = bridge.addOrder(newOrder({ venueId: "v1" }));
    await startLive();
    await vi.waitFor(() => expect(native.rows.get(order.id)).toBeDefined());
    const before = native.commands.length;

    bridge.broadcast("v1", settlementAdjustment("v1", "wolt", { orderExternalId: order.externalId }));
    bridge.updateOrder(order.id, "cancelled", "out of stock");
    await vi.waitFor(() => expect(native.rows.get(order.id)?.status).toBe("cancelled"));
    expect(native.commands.slice(before).map(({ type }) => type)).toEqual(["external_order.cancel"]);
    expect(notices).toEqual([]);
  });

  it("takes no echo of its own reject for the platform's", async () => {
    native.setSetting("intake.autoAccept", { enabled: false });
    const order = bridge.addOrder(newOrder({ venueId: "v1" }));
    await startLive();
    await vi.waitFor(() => expect(native.rows.get(order.id)).toBeDefined());
    const row = await native.externalOrder(order.id);
    await engine.reject(row as never, "kitchen closed");

    expect(native.rows.get(order.id)?.status).toBe("rejected");
    expect(bridge.orders.get(order.id)?.state).toBe("rejected");
    await new Promise((settled) => setTimeout(settled, 100));
    expect(native.sent("external_order.cancel")).toEqual([]);
  });
});

describe("pre-orders", () => {
  it("reminds the kitchen once, when the lead time before the wanted time has come", async () => {
    native.setSetting("intake.autoAccept", { enabled: false });
    const soon = new Date(clock.now() + 30 * 60_000).toISOString();
    const order = bridge.addOrder(acceptedOrder({ venueId: "v1", isPreOrder: true, scheduledFor: soon }));
    native.received(payloadOf(order), { status: "accepted", localOrderId: "l1", prepLeadMinutes: 20 });
    await startLive();
    await vi.waitFor(() => expect(store.get().streams.v1).toBe("live"));
    expect(chimes).toEqual([]);

    clock.advance(10 * 60_000);
    await vi.waitFor(() => expect(chimes).toEqual(["pendingReminder"]));
    expect(notices.at(-1)?.title).toMatch(
      new RegExp(`^Pre-order ${order.displayCode} — start now, wanted (Today|Tomorrow) `),
    );
    clock.advance(60_000);
    await new Promise((settled) => setTimeout(settled, 50));
    expect(chimes).toEqual(["pendingReminder"]);
    // The reminders and the recovery read the orders still in play, never every one the venue has had.
    expect(native.handledReads).toBe(0);
  });

  it("tells the wanted time on the venue's clock, not on the device's", async () => {
    const zone = "Asia/Tbilisi";
    native.setSetting("intake.autoAccept", { enabled: false });
    native.setSetting("venue.timezone", zone);
    const wanted = clock.now() + 30 * 60_000;
    const scheduledFor = new Date(wanted).toISOString();
    const order = bridge.addOrder(acceptedOrder({ venueId: "v1", isPreOrder: true, scheduledFor }));
    native.received(payloadOf(order), { status: "accepted", localOrderId: "l1", prepLeadMinutes: 30 });
    await startLive();
    clock.advance(60_000);
    await vi.waitFor(() => expect(chimes).toEqual(["pendingReminder"]));

    const dayThere = (ms: number) => new Intl.DateTimeFormat("en-CA", { timeZone: zone }).format(ms);
    const day = dayThere(wanted) === dayThere(clock.now()) ? "Today" : "Tomorrow";
    const time = new Date(wanted).toLocaleTimeString(undefined, {
      hour: "2-digit",
      minute: "2-digit",
      timeZone: zone,
    });
    expect(notices.at(-1)?.title).toBe(`Pre-order ${order.displayCode} — start now, wanted ${day} ${time}`);
  });
});
