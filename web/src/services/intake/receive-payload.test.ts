// @vitest-environment node

import { describe, expect, it } from "vitest";
import { newOrder } from "../../../../tests/support/order-bridge";
import { bridgeOrder } from "../order-bridge/bridge-order";
import { brandContext, receivePayload } from "./receive-payload";

const catalogs = [
  {
    brand: "pizza",
    sections: [
      {
        id: "s",
        title: { en: "Pizza" },
        items: [
          { id: "item-margherita", name: { en: "Margherita" }, priceMinor: 950 },
          { id: "box", name: { en: "Box" }, priceMinor: 50, packagingClass: "container" as const },
        ],
      },
    ],
  },
  {
    brand: "cafe",
    sections: [
      { id: "c", title: { en: "Coffee" }, items: [{ id: "latte", name: { en: "Latte" }, priceMinor: 400 }] },
    ],
  },
];

describe("the receive payload", () => {
  it("splits the packaging off its line and books each line to its brand", () => {
    const order = bridgeOrder(
      newOrder({
        venueId: "v1",
        fulfillment: "customer_pickup",
        items: [
          {
            externalId: "line-1",
            name: "Margherita",
            quantity: 2,
            unitPrice: 950,
            modifiers: [
              { externalId: "mod-1", name: "Extra basil", price: 50 },
              { externalId: "box", name: "Box", price: 30, priceOriginal: 40 },
            ],
            mappedVariantId: "item-margherita",
          },
          {
            externalId: "line-2",
            sku: "latte",
            name: "Latte",
            quantity: 1,
            unitPrice: 400,
            modifiers: [],
            mappedVariantId: null,
          },
        ],
      }),
      "",
    );
    const row = { bridgeVenueId: "v1", brands: ["pizza", "cafe"], fallbackBrand: "pizza" };
    const payload = receivePayload(order, "v1", brandContext(row, catalogs));

    expect(
      payload.items.map(({ externalId, brand, catalogItemId, qty, unitPriceMinor, modifiers }) => ({
        externalId,
        brand,
        catalogItemId,
        qty,
        unitPriceMinor,
        modifiers: modifiers.map(({ name }) => name),
      })),
    ).toEqual([
      {
        externalId: "line-1",
        brand: "pizza",
        catalogItemId: "item-margherita",
        qty: 2,
        unitPriceMinor: 950,
        modifiers: ["Extra basil"],
      },
      {
        externalId: "line-1/box",
        brand: "pizza",
        catalogItemId: "box",
        qty: 2,
        unitPriceMinor: 30,
        modifiers: [],
      },
      {
        externalId: "line-2",
        brand: "cafe",
        catalogItemId: "latte",
        qty: 1,
        unitPriceMinor: 400,
        modifiers: [],
      },
    ]);
    expect(payload.items[1]?.unitPriceOriginalMinor).toBe(40);
    // Two brands: the order itself names none.
    expect(payload.brand).toBeUndefined();
    expect(payload).toMatchObject({
      orderType: "take_away",
      channel: "takeaway",
      currency: "EUR",
      totalMinor: 2290,
    });
  });
});
