import { describe, expect, it } from "vitest";
import { allItems } from "@/domain/catalog/document";
import { validateCatalog } from "@/domain/catalog/validation";
import { FILE_FORMAT, readCatalogFile } from "./catalog-file";
import { decimalPrice } from "./csv-cells";
import { convertRows, type ImportingVenue } from "./csv-convert";
import { readCsvGrid } from "./csv-grid";
import { guessMapping } from "./csv-mapping";
import { withVenueSlugs } from "./merge";
import { TEMPLATES } from "./templates";

const EURO = { currency: "EUR", digits: 2 };
const VENUE: ImportingVenue = { digits: 2, defaultBrand: "house", taxRateIds: ["food"], prepAreas: [] };

function convert(text: string, venue = VENUE) {
  const grid = readCsvGrid(text);
  return { problems: [], brands: [], warnings: [], ...convertRows(grid, guessMapping(grid.headers), venue) };
}

describe("a spreadsheet", () => {
  it("is split at the delimiter that stands outside quotes", () => {
    expect(readCsvGrid('\uFEFF"a,b,c"; d \r\n\r\n"say ""hi""\nthere";2\r;\n3')).toEqual({
      delimiter: ";",
      headers: ["a,b,c", "d"],
      rows: [['say "hi"\nthere', "2"], ["3"]],
    });
  });

  it.each([
    [" \n", "nothing in it"],
    ["a,,b\n1,2,3", "has no heading"],
    ["Name,name\n1,2", "share a heading"],
    ["a,b\n,", "no products under it"],
  ])("%j is refused: %s", (text, reason) => expect(() => readCsvGrid(text)).toThrow(reason));

  it("gives a target to its own name before an alias, and to one column", () => {
    expect(guessMapping(["Title", "NAME", "Sub-Category", "SKU", "code", "Net.Weight_grams"])).toEqual([
      undefined,
      "name",
      "subcategory",
      "item_code",
      undefined,
      "net_weight_grams",
    ]);
  });

  it.each([
    ["12,5", { value: 1250 }],
    ["€ 9", { value: 900 }],
    ["1\u00a0250.", { value: 125000 }],
    ["-0", { value: 0 }],
    ["1.250,00", { refused: "ambiguous" }],
    ["12.505", { refused: "too-many-decimals" }],
    ["-1", { refused: "negative" }],
    ["9 EUR", { refused: "not-a-number" }],
    ["$", { refused: "blank" }],
  ])("prices %s as %j", (cell, reading) => expect(decimalPrice(cell, 2)).toEqual(reading));

  it("gets ids for what has none, and warnings for what looks unmeant", () => {
    const { brands, warnings } = convert(
      "category,name,price,vat,notes\nHot drinks,Cola,0,food,\nHOT DRINKS,cola,2,beer,\nHot-drinks,Tea,2",
    );
    expect(brands[0]?.sections.map(({ id, items }) => [id, ...items.map((item) => item.id)])).toEqual([
      ["hot-drinks", "cola", "cola-2"],
      ["hot-drinks-2", "tea"],
    ]);
    expect(warnings.map(({ code, count, values }) => `${code} ${values ?? count}`)).toEqual([
      "ignored-columns notes",
      "minted-ids 3",
      "ragged-rows 1",
      "zero-priced 1",
      "duplicate-names 1",
      "unknown-tax-rates beer",
      "no-brand-column house",
    ]);
  });

  it("has to name the brand at a venue with several", () => {
    expect(
      convert("category,name,price\nTea,Mint,2", { ...VENUE, defaultBrand: undefined }).problems,
    ).toEqual([{ line: 2, column: "brand", code: "brand-required", value: "" }]);
  });
});

describe("a catalog file", () => {
  const holding = (item: object) => ({ brands: [{ brand: "a", sections: [{ id: "s", items: [item] }] }] });
  const read = (file: object) =>
    readCatalogFile(JSON.stringify({ ...FILE_FORMAT, brands: [], ...file }), EURO);

  it.each([
    [{ format: "other" }, "This file is not a"],
    [{ formatVersion: 3 }, "newer version"],
    [{ formatVersion: undefined }, "newer version"],
    [{ currency: "usd" }, "prices are in usd; this venue's money is EUR"],
    [{ currency: "eur", currencyDigits: 0 }, "Prices are not converted"],
    [{ brands: [{ brand: "a", sections: [{ id: "s" }] }] }, "This file is not a"],
    [holding({ barcodes: [5901234123457] }), "This file is not a"],
  ])("with %j is refused: %s", (file, reason) => expect(() => read(file)).toThrow(reason));

  it("is brought up to date, and its components follow a brand to its new slug", () => {
    const old = read(
      holding({ id: "six", priceTetri: 900, stockComponents: [{ unit: "item:a:can", per: 6 }] }),
    );
    expect(withVenueSlugs(old, new Map([["a", "b"]]))[0]?.sections[0]?.items).toEqual([
      { id: "six", priceMinor: 900, stockComponents: [{ unit: "item:b:can", perMilli: 6000 }] },
    ]);
  });
});

it.each([
  [2, [950, 425, 1200]],
  [0, [9, 4, 12]],
])("both templates import as they are, with %i decimals", (digits, prices) => {
  const fromCsv = convert(TEMPLATES.csv("house", digits), { ...VENUE, digits }).brands;
  const fromJson = readCatalogFile(TEMPLATES.json("house", digits), { ...EURO, digits });
  expect(allItems(fromCsv[0]?.sections ?? []).map((item) => item.priceMinor)).toEqual(prices);
  for (const brands of [fromCsv, fromJson]) expect(validateCatalog({ version: "", brands })).toEqual([]);
});
