// @vitest-environment node

import { describe, expect, it, vi } from "vitest";
import { acceptedOrder } from "../../../../tests/support/order-bridge";
import { bridge, chimes, clock, native, notices, payloadOf, startLive, store } from "./intake-engine.fixture";

describe("pre-orders", () => {
  it("reminds the kitchen once, when the lead time before the wanted time has come", async () => {
    native.setSetting("intake.autoAccept", { enabled: false });
    const soon = new Date(clock.now() + 30 * 60_000).toISOString();
    const order = bridge.addOrder(acceptedOrder({ venueId: "v1", isPreOrder: true, scheduledFor: soon }));
    native.received(payloadOf(order), { status: "accepted", localOrderId: "l1", prepLeadMinutes: 20 });
    await startLive();
    await vi.waitFor(() => expect(store.get().streams.v1).toBe("live"));
    expect(chimes).toEqual([]);

    clock.advance(10 * 60_000);
    await vi.waitFor(() => expect(chimes).toEqual(["pendingReminder"]));
    expect(notices.at(-1)?.title).toMatch(
      new RegExp(`^Pre-order ${order.displayCode} — start now, wanted (Today|Tomorrow) `),
    );
    clock.advance(60_000);
    await new Promise((settled) => setTimeout(settled, 50));
    expect(chimes).toEqual(["pendingReminder"]);
    // The reminders and the recovery read the orders still in play, never every one the venue has had.
    expect(native.handledReads).toBe(0);
  });

  it("tells the wanted time on the venue's clock, not on the device's", async () => {
    const zone = "Asia/Tbilisi";
    native.setSetting("intake.autoAccept", { enabled: false });
    native.setSetting("venue.timezone", zone);
    const wanted = clock.now() + 30 * 60_000;
    const scheduledFor = new Date(wanted).toISOString();
    const order = bridge.addOrder(acceptedOrder({ venueId: "v1", isPreOrder: true, scheduledFor }));
    native.received(payloadOf(order), { status: "accepted", localOrderId: "l1", prepLeadMinutes: 30 });
    await startLive();
    clock.advance(60_000);
    await vi.waitFor(() => expect(chimes).toEqual(["pendingReminder"]));

    const dayThere = (ms: number) => new Intl.DateTimeFormat("en-CA", { timeZone: zone }).format(ms);
    const day = dayThere(wanted) === dayThere(clock.now()) ? "Today" : "Tomorrow";
    const time = new Date(wanted).toLocaleTimeString(undefined, {
      hour: "2-digit",
      minute: "2-digit",
      timeZone: zone,
    });
    expect(notices.at(-1)?.title).toBe(`Pre-order ${order.displayCode} — start now, wanted ${day} ${time}`);
  });
});
