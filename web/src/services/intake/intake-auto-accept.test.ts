// @vitest-environment node

import { describe, expect, it, vi } from "vitest";
import { newOrder, preOrder } from "../../../../tests/support/order-bridge";
import { acceptsOf, bridge, clock, native, payloadOf, startLive } from "./intake-engine.fixture";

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
