import { describe, expect, it } from "vitest";
import type { CatalogItem, CatalogSection } from "../catalog/types";
import { driftBetween, fingerprintOf, listingDrifts, readLastPublished } from "./menu-drift";
import { deliveryRatesBp, freeStockMilli, type PublishContext, publishItems } from "./menu-publish";

const item = (id: string, fields: Partial<CatalogItem> = {}): CatalogItem => ({
  id,
  name: { en: `Dish ${id}`, et: `Roog ${id}` },
  priceMinor: 1000,
  ...fields,
});

const sections = (items: CatalogItem[]): CatalogSection[] => [{ id: "mains", title: { en: "Mains" }, items }];

const context = (items: CatalogItem[], more: Partial<PublishContext> = {}): PublishContext => ({
  brand: "house",
  sections: sections(items),
  venueCurrency: "EUR",
  taxRatesBp: { food: 900 },
  defaultRateBp: 2200,
  packagingOn: false,
  ...more,
});

describe("the items a publish sends", () => {
  it("prices by the bound list's adjustment, options too, and names in regional locales", () => {
    const soup = item("soup", {
      taxRate: "food",
      spiceLevel: 2,
      tags: ["spicy"],
      modifications: [
        {
          slug: "size",
          label: { en: "Size" },
          type: "choose-one",
          required: true,
          options: [{ slug: "large", label: { en: "Large" }, priceDeltaMinor: 200 }],
        },
      ],
    });
    const list = { id: "l1", name: "Delivery", adjustBp: 1500, prices: {} };
    const [sent] = publishItems(context([soup], { priceList: list }));
    expect(sent).toMatchObject({
      sku: "soup",
      name: "Dish soup",
      basePrice: 1150,
      currency: "EUR",
      categoryPath: ["Mains"],
      nameLocalized: { "en-US": "Dish soup", "et-EE": "Roog soup" },
      labels: ["spicy_medium"],
      taxRatePercent: 9,
      modifierGroups: [{ id: "size", min: 1, max: 1, options: [{ sku: "large", price: 230 }] }],
    });
  });

  it("carries the free stock of this brand's counted items, in the platform's units", () => {
    const stock = [
      { id: "item:house:cheese", onHandMilli: 1250, reservedMilli: 0 },
      { id: "item:house:soup", onHandMilli: 5999, reservedMilli: 2000 },
      { id: "item:house:bread", onHandMilli: 1000, reservedMilli: 3000 },
      { id: "item:house:tea", onHandMilli: null, reservedMilli: 0 },
      { id: "item:cafe:cake", onHandMilli: 9000, reservedMilli: 0 },
    ];
    const items = [item("cheese", { soldBy: "kg" }), item("soup"), item("bread"), item("tea"), item("cake")];
    const sent = publishItems(context(items, { stockMilli: freeStockMilli(stock, "house") }));
    expect(sent.map(({ sku, stockQuantity, stockUnit }) => [sku, stockQuantity, stockUnit])).toEqual([
      ["cheese", 1250, "g"],
      ["soup", 3, undefined],
      ["bread", 0, undefined],
      ["tea", undefined, undefined],
      ["cake", undefined, undefined],
    ]);
  });

  it("taxes a delivery at a rate's take-away rate where it has one, the default rate too", () => {
    const rates = [
      { id: "food", bp: 2000, toGoBp: 900 },
      { id: "drinks", bp: 2200 },
    ];
    const taxRatesBp = deliveryRatesBp(rates);
    const sent = publishItems(
      context([item("soup", { taxRate: "food" }), item("cola", { taxRate: "drinks" }), item("bread")], {
        taxRatesBp,
        defaultRateBp: taxRatesBp.food ?? 0,
      }),
    );
    expect(sent.map((each) => each.taxRatePercent)).toEqual([9, 22, 9]);
  });

  it("leaves out inactive items, packaging items with packaging on, and items a foreign list does not price", () => {
    const items = [
      item("a"),
      item("b", { active: false }),
      item("cup", { packagingClass: "cup", priceMinor: 50 }),
      item("c", { packagingItems: [{ itemId: "cup", qty: 2 }] }),
    ];
    const sent = publishItems(context(items, { packagingOn: true }));
    expect(sent.map((each) => each.sku)).toEqual(["a", "c"]);
    expect(sent[1]?.fees).toEqual([
      {
        id: "cup",
        sku: "cup",
        name: "Dish cup",
        nameLocalized: { "en-US": "Dish cup", "et-EE": "Roog cup" },
        class: "cup",
        amountMinor: 50,
        multiplier: 2,
      },
    ]);
    const own = { id: "eur", name: "Euro", currency: "EUR", prices: {} };
    expect(publishItems(context(items, { priceList: own })).map((each) => each.sku)).toEqual([
      "a",
      "cup",
      "c",
    ]);
    const foreign = { id: "usd", name: "US", currency: "USD", prices: { a: 900 } };
    expect(
      publishItems(context(items, { priceList: foreign })).map((each) => [
        each.sku,
        each.basePrice,
        each.currency,
      ]),
    ).toEqual([["a", 900, "USD"]]);
  });
});

describe("the drift since the last publish", () => {
  const menu = [item("a"), item("b"), item("c")];
  const then = fingerprintOf(publishItems(context(menu)));

  it("finds nothing when nothing changed, and names the groups that did", () => {
    expect(driftBetween(fingerprintOf(publishItems(context(menu))), then)).toEqual({
      added: [],
      removed: [],
      changed: {},
      reordered: false,
    });
    const changed = [item("a", { priceMinor: 1200 }), item("b", { imageUrl: "https://x/b.jpg" }), item("d")];
    const drift = driftBetween(fingerprintOf(publishItems(context(changed))), then, ["d"]);
    expect(drift).toEqual({
      added: [],
      removed: ["c"],
      changed: { a: ["price"], b: ["photo"] },
      reordered: false,
    });
  });

  it("tells a new order of the same items", () => {
    const reordered = [item("c"), item("a"), item("b")];
    const items = publishItems(context(reordered));
    expect(
      driftBetween(
        fingerprintOf(items),
        then,
        [],
        items.map((each) => each.sku),
      ).reordered,
    ).toBe(true);
  });

  it("reads the records it compares against, by each listing's fallback brand", () => {
    const records = readLastPublished({
      "v1/wolt": { at: "2026-03-01T10:00:00Z", items: {}, fingerprint: then },
      "v2/bolt": { at: "2026-03-01T10:00:00Z", items: {}, fingerprint: then },
      "v1/glovo": { items: {} },
    });
    expect(Object.keys(records)).toEqual(["v1/wolt", "v2/bolt"]);
    const map = [{ bridgeVenueId: "v1", brands: ["house"], fallbackBrand: "house" }];
    const drifts = listingDrifts(records, map, () => publishItems(context([item("a"), item("b")])));
    expect(drifts).toEqual([
      expect.objectContaining({
        bridgeVenueId: "v1",
        platform: "wolt",
        brand: "house",
        drift: expect.objectContaining({ removed: ["c"] }),
      }),
    ]);
  });
});
