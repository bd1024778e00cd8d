import { describe, expect, it } from "vitest";
import type { StockScan } from "@/domain/stock-scan";
import type { StockUnitView } from "@/native/bindings.gen";
import { outcomeOf } from "./scan-outcome";

const unit = (id: string, extra: Partial<StockUnitView> = {}) =>
  ({ id, archivedAt: null, packMilli: null, ...extra }) as StockUnitView;
const cola = unit("item:house:cola", { packMilli: 24000 });

describe("what a scan means to the list that asked", () => {
  it.each<[string, StockScan, string[], ReturnType<typeof outcomeOf>]>([
    [
      "a product with its lot and best-before",
      { kind: "unit", unit: cola, viaPack: false, lot: "L7", expiresOn: "2027-01-31" },
      [cola.id],
      { found: { stockUnitId: cola.id, batchCode: "L7", expiresOn: "2027-01-31" } },
    ],
    [
      "a pack of it",
      { kind: "unit", unit: cola, viaPack: true },
      [cola.id],
      { found: { stockUnitId: cola.id, packMilli: 24000 } },
    ],
    [
      "stock that is not on the list",
      { kind: "unit", unit: cola, viaPack: false },
      ["unit:flour"],
      { missed: "elsewhere" },
    ],
    [
      "a unit no longer tracked",
      { kind: "unit", unit: unit("item:house:old", { archivedAt: "2026-01-01T00:00:00Z" }), viaPack: false },
      ["item:house:old"],
      { missed: "untracked" },
    ],
    [
      "a product without stock",
      { kind: "untracked", brand: "house", catalogItemId: "muffin" },
      [cola.id],
      { missed: "untracked" },
    ],
    ["a code of several products", { kind: "ambiguous" }, [cola.id], { missed: "ambiguous" }],
    ["a code of nothing", { kind: "unknown" }, [cola.id], { missed: "unknown" }],
  ])("%s", (_, scan, wanted, outcome) => {
    expect(outcomeOf(scan, wanted)).toEqual(outcome);
  });
});
