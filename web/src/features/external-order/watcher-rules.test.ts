import { describe, expect, it } from "vitest";
import { row } from "./external-order.fixture";
import { kitchenDone, newlyPending, restartsEngine } from "./watcher-rules";

describe("the watcher", () => {
  it("restarts the engine for its own settings, or when it cannot tell", () => {
    expect(restartsEngine(["intake.venueMap"])).toBe(true);
    expect(restartsEngine(undefined)).toBe(true);
    expect(restartsEngine([])).toBe(true);
    expect(restartsEngine(["venue.name", "intake.chimes"])).toBe(false);
  });

  it("greets only orders that arrive after the first list", () => {
    const first = [row({ id: "a" })];
    expect(newlyPending(undefined, first)).toEqual([]);
    expect(
      newlyPending(new Set(["a"]), [...first, row({ id: "b" }), row({ id: "c", status: "accepted" })]).map(
        (r) => r.id,
      ),
    ).toEqual(["b"]);
  });

  it("calls the kitchen done once every ticket of the order is ready or served", () => {
    const tickets = [
      { orderId: "L1", status: "ready" as const },
      { orderId: "L1", status: "served" as const },
      { orderId: "L2", status: "new" as const },
    ];
    expect(kitchenDone(tickets, "L1")).toBe(true);
    expect(kitchenDone(tickets, "L2")).toBe(false);
    expect(kitchenDone(tickets, "L3")).toBe(false);
  });
});
