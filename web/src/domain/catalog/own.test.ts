import { describe, expect, it } from "vitest";
import { readCatalogDocument } from "./document";
import { localCatalog, preservedCatalog } from "./own";

// What older documents hold: a bare name, the old price key, a price typed as text, keys that no release
// knew, entries that are no record, and lists that are no list.
const stored = {
  version: 7,
  brands: [
    {
      brand: "house",
      colour: "red",
      sections: [
        {
          id: "mains",
          title: "Mains",
          items: [
            { id: "soup", name: "Soup", priceTetri: 450, costMinor: "120", badge: { new: true } },
            "retired",
            { id: "stew", name: { en: "Stew" }, priceMinor: "900", modifications: "none" },
          ],
          sections: { nested: true },
        },
        null,
      ],
    },
    5,
    { brand: "shop", sections: "none" },
  ],
  optionGroups: [{ slug: "sugar", options: [{ slug: "one", priceDeltaTetri: 10 }, 3] }],
};

describe("the venue's own catalog", () => {
  it("reads as it did when its readers took the stored JSON apart themselves", () => {
    const text = JSON.stringify(stored);
    expect(localCatalog.parse(text)).toEqual(readCatalogDocument(JSON.parse(text)));
    expect(localCatalog.parse(text)?.brands.map(({ brand }) => brand)).toEqual(["house", "shop"]);
  });

  it("is none while it is unset, is no JSON or has no list of brands", () => {
    for (const text of [undefined, "", "{broken", '{"brands": {"house": []}}', '{"version": "1"}'])
      expect(localCatalog.parse(text)).toBeUndefined();
  });

  it("sets aside a catalog with its date and count, and nothing that is no catalog", () => {
    const setAside = { savedAt: "2026-03-01T09:00:00Z", doc: stored, itemCount: 2 };
    expect(preservedCatalog.parse(JSON.stringify(setAside))).toEqual({
      ...setAside,
      doc: readCatalogDocument(stored),
    });
    expect(preservedCatalog.parse('{"savedAt": 5, "doc": {"brands": "none"}}')).toBeUndefined();
  });
});
