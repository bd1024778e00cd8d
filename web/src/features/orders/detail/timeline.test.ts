import { describe, expect, it } from "vitest";
import { describeEvent } from "@/domain/event-description";
import type { OrderEventView } from "@/native/bindings.gen";
import { asDescribed } from "./timeline";

const event = (seq: number, eventType: string, payload: object) =>
  ({
    seq,
    eventType,
    actorStaffId: "ana",
    createdAt: "",
    payload: JSON.stringify(payload),
  }) as OrderEventView;

describe("an order's history", () => {
  it("names a removed discount by the amount and reason it was given with", () => {
    const events = [
      event(1, "discount.applied", { discountId: "d1", amountMinor: 300, reason: "Regular" }),
      event(2, "discount.applied", { discountId: "d2", amountMinor: 150, reason: "Late" }),
      event(3, "discount.removed", { discountId: "d2" }),
    ];
    const removal = asDescribed(events[2] as OrderEventView, events);
    expect(describeEvent(removal, (minor) => `€${minor / 100}`).detail).toBe("€1.5 · Late");
    expect(removal.eventType).toBe("discount.removed");
    expect(asDescribed(events[0] as OrderEventView, events)).toBe(events[0]);
  });
});
