// @vitest-environment node

import { describe, expect, it, vi } from "vitest";
import { type BridgeOrder, newOrder } from "../../../../tests/support/order-bridge";
import { acceptsOf, bridge, clock, engine, native, payloadOf, startLive } from "./intake-engine.fixture";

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
