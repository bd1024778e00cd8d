import { expect, it } from "vitest";
import type { CatalogDocument } from "@/domain/catalog/types";
import { namesakeOf } from "./namesakes";

const espresso = { id: "espresso", name: { en: "Espresso", pt: "Café" }, priceMinor: 120 };
const document: CatalogDocument = {
  version: "1",
  brands: [
    {
      brand: "cafe",
      sections: [
        {
          id: "hot",
          title: { en: "Hot" },
          items: [],
          sections: [{ id: "coffee", title: { en: "Coffee" }, items: [espresso] }],
        },
      ],
    },
    {
      brand: "bar",
      sections: [{ id: "bar", title: { en: "Bar" }, items: [{ ...espresso, id: "bar-espresso" }] }],
    },
  ],
};

it.each([
  ["the same name in other case and spacing", "cafe", { id: "", name: { en: "  espresso " } }, "coffee"],
  ["the same name in another of its languages", "cafe", { id: "", name: { pt: "café" } }, "coffee"],
  ["an item's own name", "cafe", { id: "espresso", name: { en: "Espresso" } }, undefined],
  ["another brand's item", "bar", { id: "", name: { en: "Latte" } }, undefined],
  ["a name only in another language", "cafe", { id: "", name: { fr: "Espresso" } }, undefined],
  ["no name yet", "cafe", { id: "", name: { en: " " } }, undefined],
])("%s", (_, brand, item, section) => {
  expect(namesakeOf(document, brand, item)?.section.id).toBe(section);
});
