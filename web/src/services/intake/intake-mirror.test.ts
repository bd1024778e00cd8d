// @vitest-environment node

import { describe, expect, it, vi } from "vitest";
import { newOrder, settlementAdjustment } from "../../../../tests/support/order-bridge";
import { bridge, engine, native, notices, startLive, store } from "./intake-engine.fixture";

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
