import { describe, expect, it, vi } from "vitest";
import type { CatalogDocument } from "@/domain/catalog/types";
import { copyInto } from "./copy-into";

const document: CatalogDocument = { version: "1", brands: [{ brand: "house", sections: [] }] };
const sections = [
  { id: "mains", title: { en: "Mains" }, items: [{ id: "soup", name: { en: "Soup" }, priceMinor: 900 }] },
];

describe("putting a copied catalog into the venue's", () => {
  it("makes no brand when the catalog it would make has problems", async () => {
    const addBrand = vi.fn(async () => "harbour");
    const save = vi.fn(async () => undefined);
    const outcome = await copyInto({
      document,
      sections,
      target: { name: "Harbour", taken: ["house"] },
      validate: () => ["Mains/soup: something is wrong"],
      addBrand,
      save,
    });
    expect(outcome).toEqual({ problems: ["Mains/soup: something is wrong"] });
    expect(addBrand).not.toHaveBeenCalled();
    expect(save).not.toHaveBeenCalled();
  });

  it("checks the document under the new brand's slug, then makes the brand and saves under it", async () => {
    const checked: string[][] = [];
    const save = vi.fn(async () => undefined);
    const outcome = await copyInto({
      document,
      sections,
      target: { name: "Harbour Wolt", taken: ["house"] },
      validate: (doc) => {
        checked.push(doc.brands.map((brand) => brand.brand));
        return [];
      },
      addBrand: async () => "harbour-wolt",
      save,
    });
    expect(outcome).toEqual({ slug: "harbour-wolt" });
    expect(checked).toEqual([["house", "harbour-wolt"]]);
    expect(save).toHaveBeenCalledWith({
      ...document,
      brands: [document.brands[0], { brand: "harbour-wolt", sections }],
    });
  });
});
