import { afterAll, describe, expect, it } from "vitest";
import { applyLanguage } from "@/i18n";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { answerDeadline, boardOrder } from "./board-order";
import { readAcceptWindow, readVenueMap } from "./intake-config";

const row = (changes: Partial<ExternalOrderView>) =>
  ({
    id: "o1",
    platform: "wolt",
    displayCode: "AB12",
    brand: "pizza",
    status: "pending",
    acceptDeadline: null,
    scheduledFor: null,
    readyBy: null,
    acceptedAt: null,
    prepTimeMinutes: null,
    paymentType: "prepaid",
    customerName: "Mia",
    customerPhone: null,
    customerNote: null,
    deliveredBy: null,
    platformBrand: null,
    isTest: false,
    totalMinor: 2290,
    localOrderId: null,
    receivedAt: "2026-03-14T12:00:00.000Z",
    lastSyncedState: null,
    stateHistory: [],
    courierName: null,
    courierPhone: null,
    courierEtaAt: null,
    endReason: null,
    updatedAt: "2026-03-14T12:40:00.000Z",
    orderType: "delivery",
    items: [{ externalId: "l1", name: "Margherita", qty: 2, unitPriceMinor: 1000, modifiers: [] }],
    ...changes,
  }) as ExternalOrderView;

const context = { window: readAcceptWindow("8", '{"wolt":"3.6","bolt":-1}'), currency: "EUR" };

describe("the board's order", () => {
  it.each([
    [{}, "pending", undefined],
    [{ status: "accepted", lastSyncedState: "ready", localOrderId: "l" }, "ready", undefined],
    [
      { status: "cancelled", endReason: "venue_cancelled: out of dough" },
      "cancelled",
      "Cancelled here: out of dough",
    ],
    [
      { status: "cancelled", localOrderId: "l", lastSyncedState: "ready", endReason: "platform cancelled" },
      "cancelled",
      "Cancelled by the platform after it was ready. If the food was made, the platform may still pay for it: check its payout report. Nothing was booked here.",
    ],
    [
      {
        status: "cancelled",
        localOrderId: "l",
        lastSyncedState: "in_preparation",
        endReason: "platform_cancelled: platform cancelled — customer changed their mind",
      },
      "cancelled",
      "Cancelled by the platform after it was accepted. If cooking had started, check the platform's payout report. Nothing was booked here.",
    ],
    [
      { status: "cancelled", localOrderId: "l", lastSyncedState: "ready", endReason: "platform_cancelled" },
      "cancelled",
      "Cancelled by the platform after it was ready. If the food was made, the platform may still pay for it: check its payout report. Nothing was booked here.",
    ],
    [
      { status: "cancelled", endReason: "unaccepted" },
      "cancelled",
      "Not accepted in time — cancelled by the platform",
    ],
    // A platform's cancel before anyone here accepted it, kept as the engine and the intake write it.
    [
      {
        status: "cancelled",
        endReason: "platform_cancelled: platform cancelled — customer changed their mind",
      },
      "cancelled",
      "Cancelled by the platform before it was accepted. The platform said: “customer changed their mind”",
    ],
    [
      { status: "cancelled", endReason: "platform_cancelled: platform rejected" },
      "cancelled",
      "Cancelled by the platform before it was accepted.",
    ],
    [{ status: "rejected", endReason: "too busy" }, "rejected", "too busy"],
  ] as const)("of %j is %s, saying %s", (changes, state, reason) => {
    const order = boardOrder(row(changes), context);
    expect(order.state).toBe(state);
    expect(order.stateReason).toBe(reason);
  });

  it("promises the accept time plus prep, and totals the lines", () => {
    const order = boardOrder(
      row({ status: "accepted", acceptedAt: "2026-03-14T12:01:00.000Z", prepTimeMinutes: 15 }),
      context,
    );
    expect(order.readyBy).toBe("2026-03-14T12:16:00.000Z");
    expect(order.stateHistory.map(({ state }) => state)).toEqual(["pending", "in_preparation"]);
    expect(order.totals).toEqual({ itemsTotal: 2000, grandTotal: 2290, currency: "EUR" });
  });

  it("counts a line's priced extras in the basket, takes the bridge's basket where it gave one, and keeps a measure", () => {
    const items: ExternalOrderView["items"] = [
      {
        externalId: "l1",
        name: "Margherita",
        qty: 2,
        unitPriceMinor: 1000,
        modifiers: [
          { name: "Extra cheese", priceDeltaMinor: 150, priceDeltaOriginalMinor: 200 },
          { name: "Basil", priceDeltaMinor: 0 },
        ],
      },
      {
        externalId: "l2",
        name: "Olives",
        qty: 1,
        unitPriceMinor: 450,
        measure: { quantityMilli: 250, unit: "kg" },
        modifiers: [],
      },
    ];
    const order = boardOrder(row({ items }), context);
    expect(order.totals.itemsTotal).toBe(2 * 1150 + 450);
    expect(order.items[0]?.modifiers.map(({ price, priceOriginal }) => [price, priceOriginal])).toEqual([
      [150, 200],
      [0, 0],
    ]);
    expect(order.items[1]?.measure).toEqual({ quantityMilli: 250, unit: "kg" });
    expect(boardOrder(row({ items, itemsTotalMinor: 2500 }), context).totals.itemsTotal).toBe(2500);
  });

  it.each([
    ["wolt", "8", { at: "2026-03-14T12:04:00.000Z", source: "venue" }],
    ["bolt", "8", { at: "2026-03-14T12:08:00.000Z", source: "venue" }],
    ["glovo", "0", undefined],
    ["glovo", "abc", { at: "2026-03-14T12:08:00.000Z", source: "venue" }],
  ])("answers %s with a default window of %s by %j", (platform, minutes, deadline) => {
    const window = readAcceptWindow(minutes, '{"wolt":"3.6","bolt":-1}');
    expect(answerDeadline(row({ platform }), window)).toEqual(deadline);
  });
});

describe("the venue map", () => {
  it("reads an older row, mends its fallback and drops rows it cannot use", () => {
    const stored = JSON.stringify([
      { bridgeVenueId: "v1", brand: "pizza" },
      { bridgeVenueId: "v2", brands: ["a", "b"], fallbackBrand: "x" },
      { bridgeVenueId: "v3", brands: [""] },
      { brands: ["a"] },
    ]);
    expect(readVenueMap(stored)).toEqual([
      { bridgeVenueId: "v1", brands: ["pizza"], fallbackBrand: "pizza" },
      { bridgeVenueId: "v2", brands: ["a", "b"], fallbackBrand: "a" },
    ]);
  });
});

describe("a refused order's reason on a German screen", () => {
  afterAll(() => applyLanguage("en"));

  // The platform was told in English; the board says it again in the screen's language, and what was typed as typed.
  it.each([
    ["Item out of stock", "Artikel nicht vorrätig"],
    ["Closing soon", "Wir schließen bald"],
    ["kein Teig mehr", "kein Teig mehr"],
  ])("%s", async (sent, shown) => {
    await applyLanguage("de");
    expect(boardOrder(row({ status: "rejected", endReason: sent }), context).stateReason).toBe(shown);
  });
});
