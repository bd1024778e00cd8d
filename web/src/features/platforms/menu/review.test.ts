import { describe, expect, it } from "vitest";
import type { PublishItem } from "@/domain/external-order/menu-publish";
import { readPlatformItem } from "@/services/order-bridge/platform-catalog";
import { blockReasons, compareWithPlatform, languagesLeftOut, otherDifferences } from "./review";

const item = (sku: string, fields: Partial<PublishItem> = {}): PublishItem => ({
  sku,
  name: `Dish ${sku}`,
  basePrice: 1000,
  currency: "EUR",
  available: true,
  categoryPath: ["Mains"],
  posRef: { variantId: sku },
  labels: [],
  ...fields,
});

describe("what a publish would change", () => {
  it("blocks what the listing cannot carry, with every reason of one item", () => {
    const rich = item("a", {
      modifierGroups: [{ id: "size", name: "Size", min: 0, max: 1, options: [] }],
      sellingHours: [{ day: 0, open: "10:00", close: "14:00" }],
    });
    expect(
      blockReasons(rich, undefined, { supportsOptionGroups: false, supportsSellingHours: false }),
    ).toEqual(["options", "hours"]);
    expect(blockReasons(item("b"), { id: "b", name: {}, priceMinor: 1, soldBy: "m" }, {})).toEqual(["unit"]);
    expect(blockReasons(item("c"), { id: "c", name: {}, priceMinor: 1, soldBy: "kg" }, {})).toEqual([]);
  });

  it("compares by sku: added, renamed, repriced, and platform items without a match removed", () => {
    const platform = [
      readPlatformItem({ sku: "a", name: "Dish a", price: 1000 }),
      readPlatformItem({ sku: "b", name: "Old b", price: 900 }),
      readPlatformItem({ sku: "", name: "Loose", price: 100 }),
      readPlatformItem({ sku: "z", name: "Gone", price: 100 }),
    ];
    const comparison = compareWithPlatform([item("a"), item("b"), item("c")], platform);
    expect(comparison.added.map((each) => each.sku)).toEqual(["c"]);
    expect(comparison.renamed).toEqual([{ item: item("b"), from: "Old b" }]);
    expect(comparison.repriced).toEqual([{ item: item("b"), from: 900 }]);
    expect(comparison.removed.map((each) => each.name)).toEqual(["Loose", "Gone"]);
    expect(comparison.unchanged).toBe(1);
  });
});

describe("what else a publish would change", () => {
  it("compares badges only where the platform reads them, and fees and hours against the last publish otherwise", () => {
    const platform = [readPlatformItem({ sku: "a", name: "Dish a", price: 1000, labels: ["vegan"] })];
    const items = [
      item("a", {
        labels: ["new", "vegan"],
        fees: [{ id: "cup", sku: "cup", name: "Cup", class: "cup", amountMinor: 20 }],
      }),
      item("b", { sellingHours: [{ day: 0, open: "10:00", close: "14:00" }] }),
    ];
    const record = { items: { a: { name: "Dish a" }, b: { name: "Dish b" } } };
    const differences = otherDifferences(items, platform, new Set(["new", "vegan"]), record);
    expect(differences.relabelled).toEqual([{ item: items[0], from: ["vegan"], to: ["new", "vegan"] }]);
    expect(differences.refeed).toEqual([{ item: items[0], againstRecord: true }]);
    expect(differences.rehoured).toEqual([{ item: items[1] }]);
    expect(differences.repromoted).toEqual([]);
  });

  it("counts the items of each language the listing does not take", () => {
    const items = [
      item("a", { nameLocalized: { "en-US": "Soup", "et-EE": "Supp" } }),
      item("b", { descriptionLocalized: { "et-EE": "Leib" } }),
    ];
    expect([...languagesLeftOut(items, ["en-US"])]).toEqual([["et", 2]]);
    expect(languagesLeftOut(items, undefined).size).toBe(0);
  });
});
