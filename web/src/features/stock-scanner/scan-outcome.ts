// What a scan means to the list that asked for it: one of its goods, or why not.

import type { StockScan } from "@/domain/stock-scan";

/** What the slot hands back: the unit, and what the code said about it. */
export interface ScannedStock {
  stockUnitId: string;
  /** What one pack holds, when it was a pack's code. */
  packMilli?: number;
  batchCode?: string;
  expiresOn?: string;
}

/** `untracked`: a product, but one that is not on the shelves; `elsewhere`: stock, but not what was asked for. */
export type Miss = "unknown" | "ambiguous" | "untracked" | "elsewhere" | "failed";

export type ScanOutcome = { found: ScannedStock } | { missed: Miss };

export function outcomeOf(scan: StockScan, wanted: readonly string[]): ScanOutcome {
  if (scan.kind !== "unit") return { missed: scan.kind };
  const { unit, viaPack, lot, expiresOn } = scan;
  if (unit.archivedAt !== null) return { missed: "untracked" };
  if (!wanted.includes(unit.id)) return { missed: "elsewhere" };
  const packMilli = viaPack ? (unit.packMilli ?? undefined) : undefined;
  return {
    found: {
      stockUnitId: unit.id,
      ...(packMilli && { packMilli }),
      ...(lot && { batchCode: lot }),
      ...(expiresOn && { expiresOn }),
    },
  };
}
