// @vitest-environment node

import { describe, expect, it } from "vitest";
import { eachSeed, mutateJson, mutateText, pick, type Random } from "../../../../tests/support/mutations";
import {
  connectionState,
  newOrder,
  orderCreated,
  orderUpdated,
  settlementAdjustment,
  syncStatus,
  venueAlert,
} from "../../../../tests/support/order-bridge";
import { brandContext, receivePayload } from "../intake/receive-payload";
import { bridgeOrder } from "./bridge-order";
import { readMessage } from "./order-stream";
import { attempt } from "./shapes";

const order = newOrder({
  venueId: "v1",
  id: "0b6f3c7e-54a2-4f0e-9d7e-2f1c3a4b5c6d",
  placedAt: "2026-03-14T11:00:00.000Z",
  acceptDeadline: "2026-03-14T11:08:00.000Z",
  deliveryAddress: { street: "Harju 1", city: "Tallinn", coordinates: { lat: 59.43, lng: 24.74 } },
  promotions: [{ name: "Two for one", type: "item", discountMinor: 950, venueSponsoredMinor: 475 }],
});

/** Real frames of the stand-in bridge, their clocks and ids fixed so that a seed always makes the same input. */
const frames: string[] = [
  orderCreated(order),
  orderUpdated(order, "cancelled", "customer called"),
  connectionState("v1", true),
  syncStatus("v1", "wolt", "pushing", {
    counts: { upserts: 3, errors: 1 },
    step: { key: "menu", index: 1, total: 2 },
  }),
  venueAlert("v1", "wolt", "venue_offline", "triggered", { details: { since: "11:00" } }),
  settlementAdjustment("v1", "wolt", { id: "adj-1" }),
].map((frame) =>
  JSON.stringify(frame)
    .replaceAll(/\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z/g, "2026-03-14T11:00:00.000Z")
    .replaceAll(/ext-[0-9a-f]{8}/g, "ext-0b6f3c7e"),
);

const row = { bridgeVenueId: "v1", brands: ["pizza"], fallbackBrand: "pizza" };
const catalogs = [
  {
    brand: "pizza",
    sections: [
      {
        id: "s",
        title: { en: "Pizza" },
        items: [{ id: "item-margherita", name: { en: "Margherita" }, priceMinor: 950 }],
      },
    ],
  },
];

/** A frame as a bridge might send it: damaged as text, or whole JSON with a damaged value. */
function damagedFrame(random: Random): string {
  const frame = pick(random, frames);
  return pick(random, [true, false])
    ? mutateText(random, frame)
    : JSON.stringify(mutateJson(random, JSON.parse(frame)));
}

describe("a damaged frame of the order stream", () => {
  it("reads the undamaged frames", () => {
    expect(frames.map((frame) => readMessage(frame)?.type)).toEqual([
      "order.created",
      "order.updated",
      "connection.state",
      "sync.status",
      "venue.alert",
      "settlement.adjustment",
    ]);
  });

  it("reads an amount of minus nothing as nothing, as it reads once written out again", () => {
    const frame = frames[5]?.replace(/"amountMinor":-?\d+/, '"amountMinor":-0') ?? "";
    const message = readMessage(frame);
    const amount = message?.type === "settlement.adjustment" ? message.adjustment.amountMinor : undefined;
    expect(Object.is(amount, 0), `${amount}`).toBe(true);
  });

  it("is a message or nothing, and an order it carries is one the till can take in", async () => {
    await eachSeed(
      damagedFrame,
      (frame) => {
        const message = readMessage(frame);
        if (message === undefined) return;
        // What was taken reads the same once more, as the snapshot after a reconnection would give it.
        expect(readMessage(JSON.stringify(message))).toEqual(message);
        if (message.type !== "order.created") return;
        expect("value" in attempt(bridgeOrder, message.order)).toBe(true);
        const payload = receivePayload(message.order, "v1", brandContext(row, catalogs));
        for (const minor of [payload.totalMinor, payload.itemsTotalMinor, payload.feesMinor ?? 0]) {
          expect(Number.isSafeInteger(minor), `${minor}`).toBe(true);
        }
      },
      (frame) => frame,
    );
  }, 120_000);
});
