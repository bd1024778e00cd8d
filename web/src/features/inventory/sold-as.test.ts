import { describe, expect, it } from "vitest";
import { indexCatalog } from "@/domain/catalog/published";
import type { CatalogItem } from "@/domain/catalog/types";
import { productsUsing } from "./named";
import { sellersOf } from "./sold-as";

const item = (id: string, more: Partial<CatalogItem> = {}): CatalogItem => ({
  id,
  name: { en: id },
  priceMinor: 100,
  ...more,
});

const catalog = indexCatalog([
  {
    brand: "house",
    sections: [
      {
        id: "all",
        title: { en: "All" },
        items: [
          item("cola"),
          item("six-pack", { stockComponents: [{ unit: "item:house:cola", perMilli: 6000 }] }),
          item("rum-and-cola", {
            stockComponents: [{ unit: "unit:rum", perMilli: 40 }],
            modifications: [
              {
                slug: "mixer",
                label: { en: "Mixer" },
                type: "choose-one",
                options: [
                  {
                    slug: "cola",
                    label: { en: "Cola" },
                    stockComponents: [{ unit: "item:house:cola", perMilli: 1000 }],
                  },
                ],
              },
            ],
          }),
        ],
      },
    ],
  },
]);

describe("where a unit is sold", () => {
  it("is the product itself, a component, or an option's", () => {
    expect(
      sellersOf(catalog, "item:house:cola").map((selling) => [selling.entry.item.id, selling.as]),
    ).toEqual([
      ["cola", "itself"],
      ["six-pack", "component"],
      ["rum-and-cola", "option"],
    ]);
    expect(sellersOf(catalog, "unit:rum")).toMatchObject([{ as: "component", perMilli: 40 }]);
  });

  it("counts the products that take a unit as a component, not the one that sells itself", () => {
    expect(Object.fromEntries(productsUsing(catalog))).toEqual({ "item:house:cola": 2, "unit:rum": 1 });
  });
});
