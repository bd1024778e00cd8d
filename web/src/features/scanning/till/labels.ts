// Which product a weight or price label names, and how much of it.

import { normaliseBarcodes } from "@/domain/catalog/barcodes";
import type { CatalogEntry } from "@/domain/catalog/published";
import { MILLI, measureOf, roundedQuotient } from "@/domain/measures";
import { type LabelReading, sameCode } from "../codes/labels";
import { labelAmountIn } from "../codes/units";

export function productOfLabel(entries: readonly CatalogEntry[], itemCode: string): CatalogEntry | undefined {
  return entries.find(
    ({ item }) =>
      (item.itemCode !== undefined && sameCode(item.itemCode, itemCode)) ||
      normaliseBarcodes(item.barcodes).some(({ code }) => sameCode(code, itemCode)),
  );
}

export type LabelAmount =
  | { qtyMilli: number; labelPriceMinor?: number }
  | { unknown: true }
  | { units: { label: string; product: string } };

/** For a product sold by a measure. */
export function amountOfLabel({ item }: CatalogEntry, label: LabelReading, priceWins: boolean): LabelAmount {
  const soldBy = measureOf(item) ?? "kg";
  let qtyMilli = label.qtyMilli;
  if (qtyMilli === undefined && label.priceMinor !== undefined && item.priceMinor > 0) {
    const dividend = BigInt(label.priceMinor) * BigInt(MILLI) * BigInt(Math.max(1, item.priceBasis ?? 1));
    qtyMilli = roundedQuotient(dividend, BigInt(item.priceMinor));
  }
  if (!qtyMilli) return { unknown: true };
  if (label.unit) {
    const converted = labelAmountIn(qtyMilli, label.unit, soldBy);
    if (converted === undefined) return { units: { label: label.unit, product: soldBy } };
    qtyMilli = converted;
  }
  const labelPriceMinor = priceWins ? label.priceMinor : undefined;
  return { qtyMilli, ...(labelPriceMinor !== undefined && { labelPriceMinor }) };
}
