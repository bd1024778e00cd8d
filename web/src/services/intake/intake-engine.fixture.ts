// The intake engine over a stand-in order bridge, for the tests of its jobs: importing this file starts the
// bridge for the test file and gives each test a new engine, native side and store, on a clock moved by hand.

import { afterAll, afterEach, beforeAll, beforeEach } from "vitest";
import { WebSocket } from "ws";
import { FakeIntakeNative } from "../../../../tests/support/intake-native";
import { ManualTimers } from "../../../../tests/support/manual-timers";
import { type BridgeOrder, type OrderBridge, startOrderBridge } from "../../../../tests/support/order-bridge";
import { fetchTransport } from "../order-bridge/bridge-http";
import { bridgeOrder } from "../order-bridge/bridge-order";
import type { StreamSocket } from "../order-bridge/order-stream";
import { IntakeEngine } from "./intake-engine";
import type { IntakeNotice } from "./intake-signals";
import { createIntakeStore } from "./intake-store";
import { brandContext, receivePayload } from "./receive-payload";

export let bridge: OrderBridge;
export let clock: ManualTimers;
export let native: FakeIntakeNative;
export let notices: IntakeNotice[];
export let chimes: string[];
export let engine: IntakeEngine;
export let store: ReturnType<typeof createIntakeStore>;

export const ROW = { bridgeVenueId: "v1", brands: ["pizza"], fallbackBrand: "pizza" };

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

export async function startLive() {
  const stream = bridge.nextStream("v1");
  await engine.start({ role: "master" });
  return stream;
}

export const acceptsOf = () => bridge.requestsTo("POST /delivery/orders/:id/accept");

/** What the till would have received of a bridge order, had it seen it before. */
export const payloadOf = (order: BridgeOrder) =>
  receivePayload(bridgeOrder(order, ""), "v1", brandContext(ROW, []));
