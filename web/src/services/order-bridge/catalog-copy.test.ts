import { describe, expect, it } from "vitest";
import { copyCatalog, readMarkup, withoutMarkup } from "./catalog-copy";
import { readPlatformItem } from "./platform-catalog";

const options = { baseLanguage: "en", otherSectionTitle: "Other" };

describe("copying a platform's catalog into the venue", () => {
  it("takes the platform's markup off: 1200 with 20 % is 1000", () => {
    expect(withoutMarkup(1200, 20)).toBe(1000);
    expect(withoutMarkup(1200, undefined)).toBe(1200);
    expect([readMarkup(""), readMarkup("20"), readMarkup("0"), readMarkup("100"), readMarkup("2.5")]).toEqual(
      [{ ok: true }, { ok: true, value: 20 }, { ok: false }, { ok: false }, { ok: false }],
    );
  });

  it("leaves out items without a sku or with a repeated one, and barcodes that are no GTIN or repeat", () => {
    const items = [
      {
        sku: "a",
        name: "Soup",
        price: 1200,
        barcodes: ["4006381333931", " 4006381333931x"],
        categories: [{ name: "Mains" }],
      },
      { sku: "a", name: "Soup again", price: 900 },
      { sku: "", name: "No code", price: 100 },
      {
        sku: "b",
        name: "Bread",
        price: 300,
        barcodes: ["4006381333931"],
        fees: [{ name: "Bag", price: 10 }],
      },
    ].map(readPlatformItem);
    const copy = copyCatalog(items, [{ id: "c1", name: "Mains" }], { ...options, markupPercent: 20 });
    expect(copy.counts).toMatchObject({
      items: 2,
      noSku: 1,
      repeatedSku: 1,
      badGtin: 1,
      repeatedBarcode: 1,
      withFees: 1,
    });
    expect(
      copy.sections.map((section) => [
        section.title,
        section.items.map((item) => [item.id, item.priceMinor]),
      ]),
    ).toEqual([
      [{ en: "Mains" }, [["a", 1000]]],
      [{ en: "Other" }, [["b", 250]]],
    ]);
    expect(copy.sections[0]?.items[0]?.barcodes).toEqual(["4006381333931"]);
  });

  it("builds sections from the category tree, names by base language, spice as a level and option groups as extras", () => {
    const items = [
      readPlatformItem({
        sku: "curry",
        name: "Curry",
        nameLocalized: { "et-EE": "Karri", "en-GB": "Curry house" },
        price: 1500,
        labels: ["spicy", "spicy_hot", "vegan"],
        categories: [{ name: "Hot dishes" }],
        images: ["tessaron-local://catalog/x.png", "https://cdn.example/curry.jpg"],
        optionGroups: [
          {
            name: "Rice",
            min: 1,
            max: 1,
            options: [
              { name: "White", price: 0 },
              { sku: "brown", name: "Brown", price: 120 },
            ],
          },
        ],
      }),
    ];
    const categories = [
      { id: "m", name: "Mains" },
      { id: "h", name: "Hot dishes", parentId: "m" },
      { id: "empty", name: "Desserts" },
    ];
    const [mains, ...rest] = copyCatalog(items, categories, options).sections;
    expect(rest).toEqual([]);
    expect(mains?.title).toEqual({ en: "Mains" });
    const curry = mains?.sections?.[0]?.items[0];
    expect(mains?.sections?.[0]?.title).toEqual({ en: "Hot dishes" });
    expect(curry).toMatchObject({
      name: { et: "Karri", en: "Curry house" },
      imageUrl: "https://cdn.example/curry.jpg",
      spiceLevel: 3,
      tags: ["vegan"],
      modifications: [
        {
          slug: "rice",
          type: "choose-one",
          required: true,
          options: [
            { slug: "white", label: { en: "White" } },
            { slug: "brown", priceDeltaMinor: 120 },
          ],
        },
      ],
    });
  });
});
