// @vitest-environment node

import { describe, expect, it, vi } from "vitest";
import { newOrder } from "../../../../tests/support/order-bridge";
import { bridge, engine, native, startLive, store } from "./intake-engine.fixture";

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
