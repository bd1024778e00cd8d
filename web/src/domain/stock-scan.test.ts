import { describe, expect, it } from "vitest";
import type { BarcodeHit, StockUnitView } from "@/native/bindings.gen";
import { gs1Date, resolveStockScan, scanLookup } from "./stock-scan";

describe("a scan's lookup", () => {
  it.each([
    ["270131", "2027-01-31"],
    ["270200", "2027-02-28"],
    ["280200", "2028-02-29"],
    ["271200", "2027-12-31"],
    ["270230", undefined],
    ["271301", undefined],
    ["270001", undefined],
    ["2701", undefined],
  ])("reads the GS1 date %s as %s", (yymmdd, date) => {
    expect(gs1Date(yymmdd)).toBe(date);
  });

  it.each([
    // A product's own number, even one that would also read as an element string.
    ["4006381333931", { codes: ["4006381333931"] }],
    [" 400 638 1333931 ", { codes: ["4006381333931"] }],
    ["BEANS-1KG", { codes: ["BEANS-1KG"] }],
    ["(01)09506000134352", { codes: ["09506000134352", "9506000134352"] }],
    [
      "(01)00012345678905(10)L42",
      { codes: ["00012345678905", "0012345678905", "012345678905"], batchCode: "L42" },
    ],
    ["0119506000134359", { codes: ["19506000134359"] }],
    [
      "010950600013435210L0T 7\u001d17270100",
      { codes: ["09506000134352", "9506000134352"], batchCode: "L0T 7", expiresOn: "2027-01-31" },
    ],
    // A best-before that is no day is left out; the rest of the code still counts.
    ["(01)09506000134352(17)271341", { codes: ["09506000134352", "9506000134352"] }],
    ["", { codes: [] }],
  ])("looks %j up by its codes", (scanned, lookup) => {
    expect(scanLookup(scanned)).toEqual(lookup);
  });
});

function unit(id: string, extra: Partial<StockUnitView> = {}): StockUnitView {
  return { id, archivedAt: null, packMilli: null, packCode: null, ...extra } as StockUnitView;
}

describe("resolving a scan to stock", () => {
  const units = [
    unit("item:house:tote"),
    unit("item:house:cola", { packMilli: 24000, packCode: "15901234123454" }),
    unit("unit:flour", { packMilli: 25000, packCode: "FLOUR 25" }),
    unit("item:house:old", { archivedAt: "2026-01-01T00:00:00Z" }),
  ];
  const catalog: Record<string, BarcodeHit> = {
    "4006381333931": { kind: "one", value: { brand: "house", catalog_item_id: "tote" } },
    "9506000134352": { kind: "one", value: { brand: "house", catalog_item_id: "tote" } },
    "5901234123457": { kind: "one", value: { brand: "house", catalog_item_id: "cola" } },
    "15901234123454": { kind: "one", value: { brand: "house", catalog_item_id: "cola-case" } },
    "4000000000006": { kind: "one", value: { brand: "house", catalog_item_id: "muffin" } },
    "4000000000013": { kind: "one", value: { brand: "house", catalog_item_id: "old" } },
    "2000000000015": {
      kind: "ambiguous",
      value: [
        ["house", "a"],
        ["house", "b"],
      ],
    },
  };
  const asked: string[] = [];
  const resolve = async (code: string) => {
    asked.push(code);
    return { status: "ok" as const, data: catalog[code] ?? ({ kind: "none" } as const) };
  };
  const all = units.map(({ id }) => id);

  it.each([
    ["4006381333931", all, { found: { stockUnitId: "item:house:tote" } }],
    [
      "(01)09506000134352(10)A7(17)270100",
      all,
      { found: { stockUnitId: "item:house:tote", batchCode: "A7", expiresOn: "2027-01-31" } },
    ],
    // The case's own code is a pack of the cans, though the catalog sells the case as well.
    [
      "(01)15901234123454(10)B1",
      all,
      { found: { stockUnitId: "item:house:cola", packMilli: 24000, batchCode: "B1" } },
    ],
    ["FLOUR25", all, { found: { stockUnitId: "unit:flour", packMilli: 25000 } }],
    ["4000000000006", all, { missed: "untracked" }],
    ["4000000000013", all, { missed: "untracked" }],
    ["4006381333931", ["unit:flour"], { missed: "elsewhere" }],
    ["FLOUR25", ["item:house:tote"], { missed: "elsewhere" }],
    ["2000000000015", all, { missed: "ambiguous" }],
    ["0000000000017", all, { missed: "unknown" }],
  ])("finds %s", async (scanned, wanted, outcome) => {
    expect(await resolveStockScan(scanned, units, wanted, resolve)).toEqual(outcome);
  });

  it("asks the catalog for each form of a GTIN until one is known", async () => {
    asked.length = 0;
    await resolveStockScan("(01)00000000000017", units, all, resolve);
    expect(asked).toEqual(["00000000000017", "0000000000017", "000000000017"]);
  });
});
