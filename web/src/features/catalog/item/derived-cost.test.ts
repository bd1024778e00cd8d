import { expect, it } from "vitest";
import type { CatalogItem } from "@/domain/catalog/types";
import { type CostedUnit, derivedCost } from "./derived-cost";

function unit(id: string, costMilli: number | null, more: Partial<CostedUnit> = {}): CostedUnit {
  return { id, costMilli, archivedAt: null, mode: null, yieldMilli: null, components: [], ...more };
}

const UNITS = [
  unit("saffron", 2_000_000),
  unit("flour", 120_500),
  unit("yeast", null),
  unit("gone", 1000, { archivedAt: "2026-01-01" }),
  unit("dough", null, {
    mode: "expanded",
    yieldMilli: 4000,
    components: [{ unit: "flour", perMilli: 1000 }],
  }),
];

const takes = (id: string, perMilli: number) => ({ stockComponents: [{ unit: id, perMilli }] });

it.each<[Partial<CatalogItem>, string, unknown]>([
  [{ ...takes("saffron", 150), soldBy: "g", priceBasis: 100 }, "none", { costMinor: 30_000 }],
  [{ ...takes("saffron", 150), priceBasis: 100 }, "none", { costMinor: 300 }],
  [takes("dough", 2000), "none", { costMinor: 60 }],
  [takes("yeast", 10), "flour", { missing: ["yeast"] }],
  [{}, "flour", { costMinor: 121 }],
  [{}, "gone", undefined],
])("an item with %j whose own unit is %s costs %j", (item, ownUnit, cost) => {
  expect(derivedCost({ id: "it", name: {}, priceMinor: 0, ...item }, ownUnit, UNITS)).toEqual(cost);
});
