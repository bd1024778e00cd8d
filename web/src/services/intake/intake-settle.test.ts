// @vitest-environment node

import { describe, expect, it, vi } from "vitest";
import { acceptedOrder } from "../../../../tests/support/order-bridge";
import { bridge, native, notices, payloadOf, startLive, store } from "./intake-engine.fixture";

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
