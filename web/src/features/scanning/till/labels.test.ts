import { describe, expect, it } from "vitest";
import type { CatalogEntry } from "@/domain/catalog/published";
import { amountOfLabel, productOfLabel } from "./labels";

const entry = (item: Partial<CatalogEntry["item"]>) =>
  ({
    brand: "house",
    item: { id: "x", name: { en: "X" }, priceMinor: 2999, soldBy: "kg", ...item },
  }) as CatalogEntry;

describe("a label at the till", () => {
  it("finds its product by item code or barcode, leading zeros aside", () => {
    const beans = entry({ id: "beans", itemCode: "42" });
    const tea = entry({ id: "tea", barcodes: ["09506000134352"] });
    expect(productOfLabel([beans, tea], "00042")).toBe(beans);
    expect(productOfLabel([beans, tea], "9506000134352")).toBe(tea);
    expect(productOfLabel([beans, tea], "43")).toBeUndefined();
  });

  it.each([
    [
      "a price buys its amount at the catalog price",
      {},
      { itemCode: "1", priceMinor: 1000 },
      { qtyMilli: 333 },
    ],
    [
      "per 100 g",
      { priceMinor: 450, priceBasis: 100, soldBy: "g" },
      { itemCode: "1", priceMinor: 1499 },
      { qtyMilli: 333111 },
    ],
    [
      "the label's price wins",
      {},
      { itemCode: "1", priceMinor: 1000 },
      { qtyMilli: 333, labelPriceMinor: 1000 },
      true,
    ],
    [
      "pounds for ounces",
      { soldBy: "oz" },
      { itemCode: "1", qtyMilli: 1500, unit: "lb" as const },
      { qtyMilli: 24000 },
    ],
    [
      "pounds for kilograms",
      {},
      { itemCode: "1", qtyMilli: 1500, unit: "lb" as const },
      { units: { label: "lb", product: "kg" } },
    ],
    ["a free product", { priceMinor: 0 }, { itemCode: "1", priceMinor: 1000 }, { unknown: true }],
  ])("%s", (_, item, label, amount, priceWins = false) => {
    expect(amountOfLabel(entry(item), label, priceWins)).toEqual(amount);
  });
});
