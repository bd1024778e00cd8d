// From the report's rows, which are split by channel, daypart, group and platform, to one entry an item.

import type { ReportItemRow } from "@/native/bindings.gen";
import { groupBy, sum } from "../figures";
import { type Filters, passesSource } from "../parts/filters";

/** Also stands for a group that the venue has removed since. */
export const NO_GROUP = "(none)";

export interface SaleRow extends ReportItemRow {
  group: string;
  section: string | undefined;
}

export interface Item {
  key: string;
  brand: string;
  catalogItemId: string;
  name: string;
  measure: string | null;
  grossMinor: number;
  rows: SaleRow[];
}

export const itemKey = (brand: string, catalogItemId: string) => `${brand}/${catalogItemId}`;

export function passes(row: SaleRow, filters: Filters, search: string): boolean {
  return (
    passesSource(row, filters) &&
    (["daypart", "group", "section"] as const).every((key) => !filters[key] || row[key] === filters[key]) &&
    row.name.toLowerCase().includes(search.trim().toLowerCase())
  );
}

/** The highest gross first. */
export function itemsOf(rows: readonly SaleRow[], language: string): Item[] {
  return groupBy(rows, (row) => itemKey(row.brand, row.catalogItemId))
    .map(([key, own]) => {
      const { brand, catalogItemId, name, measure } = own[0];
      return { key, brand, catalogItemId, name, measure, grossMinor: sum(own, "grossMinor"), rows: own };
    })
    .sort(
      (first, second) =>
        second.grossMinor - first.grossMinor || first.name.localeCompare(second.name, language),
    );
}

export function salesOf(rows: readonly { qty: number; qtyMilli: number; grossMinor: number }[]) {
  return { qty: sum(rows, "qty"), qtyMilli: sum(rows, "qtyMilli"), grossMinor: sum(rows, "grossMinor") };
}

/** Of the lines that have a cost, without VAT and less what came back. */
export function marginOfSales(rows: readonly ReportItemRow[]) {
  const costedLines = sum(rows, "costedLines");
  const costMinor = sum(rows, "costMinor") - sum(rows, "returnedCostMinor");
  const netMinor = sum(rows, "costedNetMinor") - sum(rows, "returnedCostedNetMinor");
  const marginMinor = netMinor - costMinor;
  const percent = costedLines > 0 && netMinor > 0 ? ((marginMinor / netMinor) * 100).toFixed(1) : undefined;
  return {
    costedLines,
    uncostedLines: sum(rows, "uncostedLines"),
    costMinor,
    netMinor,
    marginMinor,
    percent,
  };
}
