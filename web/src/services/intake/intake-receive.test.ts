// @vitest-environment node

import { describe, expect, it, vi } from "vitest";
import { acceptedOrder } from "../../../../tests/support/order-bridge";
import { acceptsOf, bridge, native, startLive } from "./intake-engine.fixture";

describe("receiving", () => {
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
});
