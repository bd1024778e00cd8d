import { describe, expect, it } from "vitest";
import { expandSharedGroups } from "@/domain/catalog/document";
import type { CatalogDocument, CatalogItem, ExtrasGroup } from "@/domain/catalog/types";
import { validateCatalog } from "./validation";

const tea = (more: Partial<CatalogItem> = {}): CatalogItem => ({
  id: "tea",
  name: { en: "Tea" },
  priceMinor: 250,
  ...more,
});

function catalogOf(
  itemsByBrand: Record<string, CatalogItem[]>,
  optionGroups?: ExtrasGroup[],
): CatalogDocument {
  const brands = Object.entries(itemsByBrand).map(([brand, items]) => ({
    brand,
    sections: [{ id: "all", title: { en: "All" }, items }],
  }));
  return { version: "", brands, optionGroups };
}

const option = (slug: string) => ({ slug, label: { en: slug } });
const size: ExtrasGroup = {
  slug: "size",
  label: { en: "Size" },
  type: "choose-one",
  options: [option("s"), option("l")],
};
const takes = (id: string) => [{ unit: `item:house:${id}`, perMilli: 1000 }];
const gtin = (code: string) => [{ code, kind: "gtin" as const }];

describe("an item", () => {
  it.each<[Partial<CatalogItem>, string]>([
    [{ name: { en: " " } }, "the item has no name"],
    [{ priceMinor: 2.5 }, "the price must be a whole number of minor units, zero or more"],
    [{ minimumAge: 0 }, "the minimum age must be a whole number of years"],
    [{ barcodes: ["5901234123450"] }, "the check digit does not match — it should end in 7"],
    [{ barcodes: gtin("590123412") }, "a GTIN is 8, 12, 13 or 14 digits — this one is 9"],
    [{ barcodes: gtin("2001234123457") }, "this is a restricted-circulation code"],
    [{ barcodes: ["thé"] }, "the barcode has characters a scanner cannot send"],
    [{ netWeightGrams: 20, grossWeightGrams: 10 }, "gross weight is below net weight"],
    [{ stockComponents: takes("tea") }, "a product cannot be a component of itself"],
    [
      { modifications: [{ ...size, defaults: ["s", "l"] }] },
      "size: a choose-one group can have only one default",
    ],
    [{ modifications: [{ ...size, defaults: ["m"] }] }, '"m" is default but is not an option'],
    [{ optionGroupRefs: ["milk"] }, 'uses a shared option group "milk" that does not exist'],
  ])("with %j is told: %s", (fault, problem) => {
    expect(validateCatalog(catalogOf({ house: [tea(fault)] }))).toEqual([expect.stringContaining(problem)]);
  });

  it("may list a code twice, with spaces, or one of the shop's own", () => {
    const barcodes = [" 5901 2341 23457", "5901234123457", "2001234123450", "96385074"];
    expect(validateCatalog(catalogOf({ house: [tea({ barcodes })] }))).toEqual([]);
  });
});

it("finds what is wrong only between items", () => {
  const house = [
    tea({ itemCode: "Ab-1", barcodes: ["77"], stockComponents: takes("pot") }),
    tea({ id: "pot", stockComponents: takes("tea") }),
    tea({ id: "set", stockComponents: takes("pot") }),
  ];
  expect(
    validateCatalog(catalogOf({ house, shop: [tea({ itemCode: " aB-1", barcodes: ["7 7"] })] })),
  ).toEqual([
    "house/tea: its stock components loop back to it",
    "house/pot: its stock components loop back to it",
    "the barcode 77 is on 2 different items (house/tea, shop/tea) — a scan of it will resolve to none of them",
    'the SKU "Ab-1" is on 2 items (house/tea, shop/tea) — a SKU names one product, so this one names none of them',
  ]);
});

it("stays valid when an own group has the slug of a shared one that is expanded beside it", () => {
  const document = catalogOf({ house: [tea({ optionGroupRefs: ["size"], modifications: [size] })] }, [size]);
  expect(validateCatalog(expandSharedGroups(document))).toEqual([]);
});
