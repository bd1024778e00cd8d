import { describe, expect, it } from "vitest";
import { reorderNeed } from "@/domain/stock";
import type { StockUnitView } from "@/native/bindings.gen";
import { cutCounts, groupRows, isInCut, matchesSearch, type NamedUnit } from "./shelf";
import { stockUnit } from "./stock-unit.fixture";

const unit = stockUnit;

describe("what a unit needs ordered", () => {
  it.each([
    [{ reorderMilli: 5000, parMilli: 20000 }, { suggestMilli: 15000 }],
    [{ reorderMilli: 5000, parMilli: 20000, reservedMilli: 1000 }, { suggestMilli: 16000 }],
    [
      { reorderMilli: 5000, parMilli: 20000, packMilli: 6000 },
      { suggestMilli: 18000, packs: 3 },
    ],
    [{ reorderMilli: 5000 }, {}],
    [{ reorderMilli: 5000, parMilli: 5000 }, {}],
    [{ reorderMilli: 4999, parMilli: 20000 }, undefined],
    [{ reorderMilli: 5000, parMilli: 20000, onHandMilli: null }, undefined],
    [{ parMilli: 20000 }, undefined],
  ])("with %j is %j", (patch, need) => {
    expect(reorderNeed(unit(patch))).toEqual(need);
  });
});

describe("the cuts of the shelf", () => {
  const today = "2026-03-01";
  it("counts each unit in every cut it falls into", () => {
    const units = [
      unit({ id: "a", onHandMilli: null }),
      unit({ id: "b", onHandMilli: 1000, reservedMilli: 2000, reorderMilli: 0 }),
      unit({ id: "c", nextExpiry: "2026-03-31" }),
      unit({ id: "d", nextExpiry: "2026-02-01" }),
      unit({ id: "e", nextExpiry: "2026-04-01" }),
      unit({ id: "f", mode: "expanded", onHandMilli: null }),
      unit({ id: "g", archivedAt: "2026-01-01T00:00:00Z", onHandMilli: -1 }),
    ];
    expect(cutCounts(units, today)).toEqual({
      all: 6,
      not_counted: 1,
      oversold: 1,
      needs_ordering: 1,
      expiring: 2,
      archived: 1,
    });
    expect(isInCut(units[5] as StockUnitView, "not_counted", today)).toBe(false);
  });

  it("finds by name, item and, while shown, place; and puts the unnamed group last", () => {
    const rows: NamedUnit[] = [
      {
        unit: unit({ id: "1", catalogItemId: "flat-white", location: "Cellar" }),
        name: "Flat white",
        section: "Coffee",
      },
      { unit: unit({ id: "2", location: "Bar" }), name: "Limes" },
      { unit: unit({ id: "3" }), name: "Beans", section: "Beans" },
    ];
    expect(rows.filter((row) => matchesSearch(row, " WHITE", false)).map(({ name }) => name)).toEqual([
      "Flat white",
    ]);
    expect(rows.filter((row) => matchesSearch(row, "cell", false))).toHaveLength(0);
    expect(rows.filter((row) => matchesSearch(row, "cell", true))).toHaveLength(1);
    expect(matchesSearch({ unit: unit(), name: "Limes", brand: "Night Kitchen" }, "night", false)).toBe(true);
    expect(groupRows(rows, "section").map(({ name, rows: grouped }) => [name, grouped.length])).toEqual([
      ["Beans", 1],
      ["Coffee", 1],
      [undefined, 1],
    ]);
    expect(groupRows(rows, "location").map(({ name }) => name)).toEqual(["Bar", "Cellar", undefined]);
  });
});
