// @vitest-environment node

import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { ManualTimers } from "../../../../tests/support/manual-timers";
import {
  newOrder,
  type OrderBridge,
  startOrderBridge,
  storeOrder,
} from "../../../../tests/support/order-bridge";
import { BridgeClient, openBridgeClient } from "./bridge-client";
import { BridgeTimeoutError, DeliveryApiError, isCredentialRejected, isOutOfScope } from "./bridge-errors";
import { UPLOAD_LIMIT_MS } from "./bridge-http";
import {
  acquireSharedSession,
  type CredentialStore,
  type DeviceCredential,
  DeviceSession,
} from "./device-session";
import { anything } from "./shapes";

const HOUR = 3_600_000;

let bridge: OrderBridge;
let clock: ManualTimers;

beforeAll(async () => {
  bridge = await startOrderBridge({
    venues: [
      { venueId: "v1", venueName: "Harbour" },
      { venueId: "v2", venueName: "Harbour Shop" },
    ],
    sessionLifetimeMs: HOUR,
    now: () => clock.now(),
  });
});
afterAll(() => bridge.stop());

beforeEach(() => {
  clock = new ManualTimers();
  bridge.requests.length = 0;
});

function memoryStore(credential?: DeviceCredential): CredentialStore & { held?: DeviceCredential } {
  const store: CredentialStore & { held?: DeviceCredential } = {
    held: credential,
    load: async () => store.held,
    save: async (saved) => {
      store.held = saved;
    },
  };
  return store;
}

function clientOf(credential: DeviceCredential | undefined, venueId = "v1") {
  const session = new DeviceSession(bridge.baseUrl, memoryStore(credential), { timers: clock });
  return new BridgeClient(bridge.baseUrl, venueId, { session, timers: clock });
}

const rejection = (pending: Promise<unknown>) =>
  pending.then(
    () => undefined,
    (error: unknown) => error,
  );

/** Waits until a timeout of this delay is set, then lets it fire. */
async function fire(delayMs: number) {
  await vi.waitFor(() => expect(clock.waiting()).toContain(delayMs));
  clock.advance(delayMs);
}

describe("enrollment and sessions", () => {
  it("trades a one-time key for a credential, once", async () => {
    const key = bridge.issueEnrollmentKey(["v1", "v2"]);
    const store = memoryStore();
    const session = new DeviceSession(bridge.baseUrl, store, { timers: clock });

    const enrollment = await session.enroll(key, "tessaron-master");
    expect(enrollment.venues).toEqual([
      { venueId: "v1", venueName: "Harbour" },
      { venueId: "v2", venueName: "Harbour Shop" },
    ]);
    expect(store.held).toEqual({ deviceId: enrollment.deviceId, deviceSecret: enrollment.deviceSecret });
    expect(await session.isEnrolled()).toBe(true);

    const again = await rejection(session.enroll(key, "tessaron-master"));
    expect(again).toMatchObject({ status: 401, message: "enrollment key already used" });
    expect(store.held?.deviceId).toBe(enrollment.deviceId);
    expect(
      bridge.requestsTo("POST /delivery/auth/enroll").map((request) => request.headers.authorization),
    ).toEqual([undefined, undefined]);
  });

  it.each([
    [
      "a key the bridge does not know",
      { status: 401, body: { error: "unknown enrollment key", code: "unauthorized" } },
      "unknown enrollment key",
    ],
    ["a failure that says nothing", { status: 500 }, "enrollment failed (500)"],
    [
      "an answer without the secret",
      { body: { deviceId: "dev-1", venues: [] } },
      "enrollment returned no credentials",
    ],
    [
      "an answer that names no venue",
      { body: { deviceId: "dev-1", deviceSecret: "s" } },
      "enrollment named no venue",
    ],
  ])("keeps nothing after %s", async (_, answer, message) => {
    bridge.answerNext("POST /delivery/auth/enroll", answer);
    const store = memoryStore();
    const session = new DeviceSession(bridge.baseUrl, store, { timers: clock });
    expect(
      await rejection(session.enroll(bridge.issueEnrollmentKey(["v1"]), "tessaron-master")),
    ).toMatchObject({ message });
    expect(store.held).toBeUndefined();
  });

  it("takes an enrollment that names one venue alone", async () => {
    bridge.answerNext("POST /delivery/auth/enroll", {
      body: { deviceId: "dev-1", deviceSecret: "s", venueId: "v1" },
    });
    const session = new DeviceSession(bridge.baseUrl, memoryStore(), { timers: clock });
    expect((await session.enroll("any", "tessaron-master")).venues).toEqual([{ venueId: "v1" }]);
  });

  it("shares a session among one-shot clients, and lets it go a minute after the last", async () => {
    const credential = bridge.enrollDevice(["v1"]);
    const first = openBridgeClient(bridge.baseUrl, "v1", credential, { timers: clock });
    const second = openBridgeClient(bridge.baseUrl, "v1", credential, { timers: clock });
    try {
      await first.client.listOrders();
      await second.client.listVenuePlatforms();
    } finally {
      first.close();
      first.close();
    }
    expect(first.client.session).toBe(second.client.session);
    expect(bridge.requestsTo("POST /delivery/auth/token")).toHaveLength(1);

    second.close();
    clock.advance(59_000);
    const kept = acquireSharedSession(bridge.baseUrl, credential, { timers: clock });
    expect(kept.session).toBe(first.client.session);
    kept.release();
    clock.advance(60_000);
    const fresh = acquireSharedSession(bridge.baseUrl, credential, { timers: clock });
    expect(fresh.session).not.toBe(first.client.session);
    const key = bridge.issueEnrollmentKey(["v1"]);
    expect(await rejection(fresh.session.enroll(key, "tessaron-master"))).toEqual(
      new Error("Enroll through the connection flow"),
    );
    expect(bridge.requestsTo("POST /delivery/auth/enroll")).toEqual([]);
    fresh.release();
  });

  it("keeps its token, renews it at 80 % of its life, and gets a new one when the bridge forgot it", async () => {
    const client = clientOf(bridge.enrollDevice(["v1"]));
    await client.listOrders();
    await client.listOrders();
    const tokens = () =>
      bridge.requestsTo("GET /delivery/orders").map((request) => request.headers.authorization);
    expect(bridge.requestsTo("POST /delivery/auth/token")).toHaveLength(1);
    expect(new Set(tokens()).size).toBe(1);

    await fire(0.8 * HOUR);
    await vi.waitFor(() => expect(bridge.requestsTo("POST /delivery/auth/refresh")).toHaveLength(1));
    await client.listOrders();
    expect(new Set(tokens()).size).toBe(2);

    // The bridge restarted: the token this device holds is refused, and so is its refresh token.
    bridge.expireSessions();
    bridge.forgetRefreshTokens();
    const { orders } = await client.listOrders();
    expect(orders).toEqual([]);
    expect(bridge.requestsTo("POST /delivery/auth/token")).toHaveLength(2);
    expect(new Set(tokens()).size).toBe(3);
  });

  it("shares one renewal among the calls that need it", async () => {
    const client = clientOf(bridge.enrollDevice(["v1"]));
    await Promise.all([client.listOrders(), client.listVenues(), client.listVenuePlatforms()]);
    expect(bridge.requestsTo("POST /delivery/auth/token")).toHaveLength(1);
  });

  it("tells a refused device from a venue it does not reach", async () => {
    const notEnrolled = await rejection(clientOf(undefined).listOrders());
    expect(notEnrolled).toMatchObject({ status: 401, code: "unauthorized", message: "device not enrolled" });
    expect(bridge.requests).toEqual([]);

    const both = clientOf(bridge.enrollDevice(["v1", "v2"]), "v2");
    await both.listVenuePlatforms();
    bridge.unscope([...bridge.devices.keys()].at(-1) ?? "", "v2");
    const outOfScope = await rejection(both.listVenuePlatforms());
    const scopedElsewhere = await rejection(clientOf(bridge.enrollDevice(["v1"]), "v2").listOrders());
    const refusedDevice = bridge.enrollDevice(["v1"]);
    bridge.refuseDevice(refusedDevice.deviceId);
    const refused = await rejection(clientOf(refusedDevice).listOrders());

    expect(
      [outOfScope, scopedElsewhere, refused, notEnrolled].map((e) => [
        isOutOfScope(e),
        isCredentialRejected(e),
      ]),
    ).toEqual([
      [true, false],
      [true, false],
      [false, true],
      [false, true],
    ]);
    expect(
      JSON.stringify(bridge.requests.filter((request) => request.path !== "/delivery/auth/token")),
    ).not.toContain(refusedDevice.deviceSecret);
  });
});

describe("requests", () => {
  let client: BridgeClient;
  beforeEach(() => {
    client = clientOf(bridge.enrollDevice(["v1"]));
  });

  it("walks an order through the calls the bridge takes", async () => {
    const order = bridge.addOrder(storeOrder({ venueId: "v1", platform: "wolt" }));
    const { kitchenTicket } = await client.acceptOrder(order.id, 25);
    expect(kitchenTicket).toMatchObject({
      orderRef: order.displayCode,
      items: [
        { name: "Milk 1 l", quantity: 2 },
        { name: "Gouda", quantity: 1 },
      ],
    });
    expect((await client.signalReadySoon(order.id)).readySoonAt).toBeDefined();
    const picked = [
      { externalId: "line-1", amount: 2 },
      { externalId: "line-2", amount: 1, measure: { quantity: 320, unit: "g" as const } },
    ];
    expect((await client.setStatus(order.id, "ready", picked)).state).toBe("ready");
    expect((await client.refreshOrder(order.id)).order.id).toBe(order.id);
    expect((await client.getOrder(order.id)).order.state).toBe("ready");
    const pending = bridge.addOrder(newOrder({ venueId: "v1" }));
    expect((await client.rejectOrder(pending.id, "out of basil")).stateReason).toBe("out of basil");
    expect(await rejection(client.cancelOrder(order.id, "  "))).toEqual(new Error("a reason is required"));
    expect((await client.cancelOrder(order.id, "kitchen fire")).state).toBe("cancelled");
    expect(await client.syncNow("wolt")).toEqual({ ok: true });

    const sent = bridge.requests.filter((request) => request.path.startsWith("/delivery/orders/"));
    expect(
      sent.map(({ method, path, body }) => [
        method,
        path.replace(order.id, "{id}").replace(pending.id, "{other}"),
        body,
      ]),
    ).toEqual([
      ["POST", "/delivery/orders/{id}/accept", { prepTimeMinutes: 25 }],
      ["POST", "/delivery/orders/{id}/ready-soon", {}],
      ["POST", "/delivery/orders/{id}/status", { state: "ready", picked }],
      ["POST", "/delivery/orders/{id}/refresh", undefined],
      ["GET", "/delivery/orders/{id}", undefined],
      ["POST", "/delivery/orders/{other}/reject", { reason: "out of basil" }],
      ["POST", "/delivery/orders/{id}/cancel", { reason: "kitchen fire" }],
    ]);
    expect(sent.every(({ headers }) => headers.authorization?.startsWith("Bearer tok_"))).toBe(true);
    expect(
      sent
        .filter(({ body }) => body !== undefined)
        .every(({ headers }) => headers["content-type"] === "application/json"),
    ).toBe(true);
  });

  it("asks for the venue's orders by its id, encoded", async () => {
    const odd = bridge.enrollDevice(["a&b=c"]);
    bridge.addOrder(newOrder({ venueId: "a&b=c" }));
    expect((await clientOf(odd, "a&b=c").listOrders()).orders).toHaveLength(1);
    await clientOf(odd, "a&b=c").listOrdersUpdatedSince("2026-03-14T10:00:00Z", "pending");
    expect(bridge.requestsTo("GET /delivery/orders").map((request) => request.query)).toEqual([
      { venueId: "a&b=c" },
      { venueId: "a&b=c", updatedSince: "2026-03-14T10:00:00Z", state: "pending" },
    ]);
  });

  it.each([
    [
      { status: 409, body: { error: "order is accepted", code: "conflict" } },
      409,
      "conflict",
      "order is accepted",
    ],
    [{ status: 500, body: { error: "adapter exploded" } }, 500, "unknown", "adapter exploded"],
    [{ status: 404 }, 404, "unknown", "HTTP 404"],
    [{ status: 302, headers: { location: "http://127.0.0.2/delivery/health" } }, 302, "unknown", "HTTP 302"],
  ])("fails on %j", async (answer, status, code, message) => {
    bridge.answerNext("GET /delivery/health", answer);
    const error = await rejection(client.health());
    expect(error).toBeInstanceOf(DeliveryApiError);
    expect(error).toMatchObject({ status, code, message });
    expect(bridge.requestsTo("GET /delivery/health")).toHaveLength(1);
  });

  it.each([
    ["a body that is no JSON", "{"],
    [
      "an order list holding an order without lines",
      { orders: [{ ...newOrder({ venueId: "v1" }), items: undefined }], serverTime: "2026-03-14T11:00:00Z" },
    ],
    ["an order list without its time", { orders: [] }],
  ])("refuses %s", async (_, body) => {
    bridge.answerNext("GET /delivery/orders", { body });
    const error = await rejection(client.listOrders());
    expect(error).toMatchObject({ name: "BridgeAnswerError" });
    expect(String(error)).toContain("GET /delivery/orders");
  });

  it("waits out one 429 for its retry-after, and fails on a second", async () => {
    bridge.answerNext("GET /delivery/venues", { status: 429, headers: { "retry-after": "3" } });
    const venues = client.listVenues();
    await fire(3000);
    expect(await venues).toEqual([{ venueId: "v1", venueName: "Harbour" }]);
    expect(bridge.requestsTo("GET /delivery/venues").map((request) => request.status)).toEqual([429, 200]);

    bridge.answerNext("GET /delivery/venues", { status: 429 });
    bridge.answerNext("GET /delivery/venues", {
      status: 429,
      body: { error: "slow down", code: "unsupported" },
    });
    const twice = rejection(client.listVenues());
    await fire(1000);
    expect(await twice).toMatchObject({ status: 429, message: "slow down" });
  });

  it.each([
    ["a request", undefined, 20_000, "no answer from the ordering service within 20 seconds"],
    ["a publication", UPLOAD_LIMIT_MS, 180_000, "no answer from the ordering service within 180 seconds"],
  ])("gives up on %s that gets no answer at its limit", async (_, limitMs, waitedMs, message) => {
    await client.health();
    bridge.answerNext("POST /delivery/venues/v1/platforms/bolt/sync", { hang: true });
    const hung = rejection(
      client.bridgeRequest("POST", "/delivery/venues/v1/platforms/bolt/sync", anything, {}, { limitMs }),
    );
    await vi.waitFor(() =>
      expect(bridge.requestsTo("POST /delivery/venues/:venue/platforms/:platform/sync")).toHaveLength(1),
    );
    clock.advance(waitedMs - 1);
    expect(clock.waiting()).toContain(waitedMs);
    clock.advance(1);
    const error = await hung;
    expect(error).toBeInstanceOf(BridgeTimeoutError);
    expect(error).toMatchObject({ message });
    // The till goes on: the next call is answered.
    expect(await client.health()).toMatchObject({ ok: true });
  });
});

afterEach(() => {
  vi.restoreAllMocks();
});
