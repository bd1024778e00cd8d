import { expect, it } from "vitest";
import { campaignsOf, discountsOf } from "./promotions";

it.each([
  [
    [{ price: 900, priceOriginal: 1000 }, { price: 500 }],
    { kind: "some_one", count: 1, total: 2, percent: 10 },
  ],
  [
    [
      { price: 900, priceOriginal: 1000 },
      { price: 450, priceOriginal: 500 },
    ],
    { kind: "all_one", count: 2, percent: 10 },
  ],
  [
    [{ price: 900, priceOriginal: 1000 }, { price: 250, priceOriginal: 500 }, { price: 1 }],
    { kind: "range", count: 2, total: 3, low: 10, high: 50 },
  ],
  [[{ price: 500, priceOriginal: 500 }], { kind: "none" }],
])("words the discounts of the platform's list", (items, summary) => {
  expect(discountsOf(items)).toEqual(summary);
});

it("groups the campaigns by name, costliest first and unpriced last, and counts the unresolved orders", () => {
  const summary = campaignsOf([
    { promotions: { state: "applied", campaigns: [{ name: "Lunch", discountMinor: 200 }, { name: " " }] } },
    { promotions: { state: "applied", campaigns: [{ name: "Lunch", discountMinor: 300 }] } },
    { promotions: { state: "applied", campaigns: [{ name: "Free delivery", discountMinor: 900 }] } },
    { promotions: { state: "applied", campaigns: [] } },
    { promotions: { state: "unresolved" } },
    { promotions: { state: "notReported" } },
  ]);
  expect(summary.answered).toBe(4);
  expect(summary.unresolved).toBe(1);
  expect(summary.groups).toEqual([
    { name: "Free delivery", orders: 1, discountMinor: 900 },
    { name: "Lunch", orders: 2, discountMinor: 500 },
    { name: undefined, orders: 1, discountMinor: undefined },
  ]);
});
