// @vitest-environment node

import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { WebSocket } from "ws";
import { ManualTimers } from "../../../../tests/support/manual-timers";
import {
  acceptedOrder,
  connectionState,
  newOrder,
  type OrderBridge,
  orderCreated,
  orderUpdated,
  startOrderBridge,
  venueAlert,
} from "../../../../tests/support/order-bridge";
import { BridgeClient } from "./bridge-client";
import type { BridgeOrder, StreamMessage } from "./bridge-order";
import { DeviceSession } from "./device-session";
import type { StreamSocket, StreamState } from "./order-stream";

let bridge: OrderBridge;
let clock: ManualTimers;
let stop: (() => void) | undefined;

beforeAll(async () => {
  bridge = await startOrderBridge({
    venues: [{ venueId: "v1", venueName: "Harbour" }],
    now: () => clock.now(),
  });
});
afterAll(() => bridge.stop());

beforeEach(() => {
  clock = new ManualTimers();
  bridge.requests.length = 0;
  bridge.orders.clear();
  bridge.announcesConnection = true;
  bridge.answersPings = true;
});
afterEach(() => stop?.());

/** A stream of v1 on a device of its own, with what it delivered. */
function follow(venues = ["v1"]) {
  const credential = bridge.enrollDevice(venues);
  const session = new DeviceSession(
    bridge.baseUrl,
    { load: async () => credential, save: async () => {} },
    { timers: clock },
  );
  const client = new BridgeClient(bridge.baseUrl, "v1", {
    session,
    timers: clock,
    openSocket: (url) => new WebSocket(url) as unknown as StreamSocket,
  });
  const seen = {
    states: [] as StreamState[],
    snapshots: [] as BridgeOrder[][],
    events: [] as StreamMessage[],
  };
  const stream = client.connect({
    onSnapshot: (orders) => seen.snapshots.push(orders),
    onEvent: (message) => seen.events.push(message),
    onStateChange: (state) => seen.states.push(state),
  });
  stop = stream.close;
  return { ...seen, credential };
}

const last = <T>(list: T[]) => list.at(-1);

async function lastStateIs(seen: { states: StreamState[] }, state: StreamState) {
  await vi.waitFor(() => expect(last(seen.states)).toBe(state));
}

describe("the order stream", () => {
  it("hands over the snapshot first, then what came before it in order, and drops frames it cannot read", async () => {
    bridge.announcesConnection = false;
    const waiting = bridge.addOrder(newOrder({ venueId: "v1" }));
    const arrived = acceptedOrder({ venueId: "v1" });
    const next = bridge.nextStream("v1");
    const seen = follow();
    const stream = await next;
    stream.send(orderUpdated(waiting, "cancelled", "customer called"));
    stream.send("{ not json");
    stream.send({ type: "order.updated", venueId: "v1", orderId: waiting.id });
    stream.send(orderCreated(arrived));
    stream.send(connectionState("v1", true));
    await vi.waitFor(() => expect(seen.events).toHaveLength(2));

    expect(seen.states).toEqual(["connecting", "authenticating", "live"]);
    expect(seen.snapshots.map((orders) => orders.map((order) => order.id))).toEqual([[waiting.id]]);
    expect(seen.events.map((message) => message.type)).toEqual(["order.updated", "order.created"]);

    // Live, a message goes straight through.
    stream.send(venueAlert("v1", "wolt", "venue_offline", "triggered"));
    await vi.waitFor(() => expect(last(seen.events)?.type).toBe("venue.alert"));
  });

  it("reconnects after 1, 2, 4, 8, 15 and 15 s, and waits 1 s again after a snapshot", async () => {
    bridge.announcesConnection = false;
    const seen = follow();
    let stream = await bridge.nextStream("v1");
    const waits: number[] = [];
    const dropAndReconnect = async () => {
      stream.close(1006);
      await lastStateIs(seen, "reconnecting");
      const wait = await backOff();
      waits.push(wait);
      clock.advance(wait);
      stream = await bridge.nextStream("v1");
    };
    for (let turn = 0; turn < 6; turn += 1) await dropAndReconnect();
    expect(waits).toEqual([1000, 2000, 4000, 8000, 15_000, 15_000]);
    expect(seen.snapshots).toEqual([]);

    stream.send(connectionState("v1", true));
    await lastStateIs(seen, "live");
    await dropAndReconnect();
    expect(waits.at(-1)).toBe(1000);
  });

  it("renews its session after a 4401 before it reconnects, and stops for good at a 4403", async () => {
    const seen = follow();
    let stream = await bridge.nextStream("v1");
    await lastStateIs(seen, "live");
    bridge.expireSessions();
    stream.close(4401);
    // The renewal comes first: only then does the wait begin.
    await vi.waitFor(() => expect(bridge.requestsTo("POST /delivery/auth/token")).toHaveLength(2));
    clock.advance(await backOff());
    stream = await bridge.nextStream("v1");
    await lastStateIs(seen, "live");

    stream.close(4403);
    await lastStateIs(seen, "out_of_scope");
    expect(clock.waiting().filter(isBackOff)).toEqual([]);
    expect(bridge.openStreams("v1")).toEqual([]);
  });

  it("is out of scope at once for a venue the device does not reach", async () => {
    const seen = follow(["v2"]);
    await lastStateIs(seen, "out_of_scope");
    expect(seen.states).toEqual(["connecting", "authenticating", "out_of_scope"]);
  });

  it("drops a connection whose snapshot failed, and starts the next with nothing held over", async () => {
    bridge.announcesConnection = false;
    bridge.answerNext("GET /delivery/orders", { status: 500 });
    const order = bridge.addOrder(newOrder({ venueId: "v1" }));
    const seen = follow();
    let stream = await bridge.nextStream("v1");
    stream.send(orderUpdated(order, "accepted"));
    stream.send(connectionState("v1", true));
    await lastStateIs(seen, "reconnecting");
    clock.advance(await backOff());
    stream = await bridge.nextStream("v1");
    stream.send(connectionState("v1", true));
    await lastStateIs(seen, "live");
    expect(seen.snapshots.map((orders) => orders.length)).toEqual([1]);
    expect(seen.events).toEqual([]);
  });

  it("pings every 20 s and drops a bridge that answered once and then fell silent for 50 s", async () => {
    const seen = follow();
    const stream = await bridge.nextStream("v1");
    await lastStateIs(seen, "live");
    clock.advance(20_000);
    await vi.waitFor(() => expect(stream.received).toEqual(["ping"]));
    // A frame sent after the pong arrives after it.
    stream.send(venueAlert("v1", "wolt", "venue_offline", "triggered"));
    await vi.waitFor(() => expect(seen.events).toHaveLength(1));

    bridge.answersPings = false;
    clock.advance(40_000);
    await vi.waitFor(() => expect(stream.received).toEqual(["ping", "ping", "ping"]));
    expect(last(seen.states)).toBe("live");
    clock.advance(20_000);
    await lastStateIs(seen, "reconnecting");
    await stream.closed;
  });

  it("never drops a bridge that has not answered a ping", async () => {
    bridge.answersPings = false;
    const seen = follow();
    const stream = await bridge.nextStream("v1");
    await lastStateIs(seen, "live");
    for (let tick = 1; tick <= 5; tick += 1) {
      clock.advance(20_000);
      await vi.waitFor(() => expect(stream.received).toHaveLength(tick));
    }
    expect(last(seen.states)).toBe("live");
  });

  it("closes when asked, and says so", async () => {
    const seen = follow();
    const stream = await bridge.nextStream("v1");
    await lastStateIs(seen, "live");
    stop?.();
    await stream.closed;
    expect(last(seen.states)).toBe("closed");
    expect(clock.waiting().filter(isBackOff)).toEqual([]);
  });
});

/** A reconnection's wait, as opposed to a request's limit or a session's renewal. */
const isBackOff = (delayMs: number) => delayMs <= 15_000;

/** The wait before the next connection, once it is set. */
async function backOff(): Promise<number> {
  await vi.waitFor(() => expect(clock.waiting().filter(isBackOff)).toHaveLength(1));
  return clock.waiting().find(isBackOff) ?? 0;
}
