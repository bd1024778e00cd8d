// What a code scanned while counting or receiving names: a stock unit, perhaps a pack of it, and the lot and
// best-before that a GS1 code carries with it.

import { unwrap } from "@/native/answer";
import { commands, type StockUnitView } from "@/native/bindings.gen";
import { isCalendarDate, twoDigits } from "./calendar";
import { withoutWhiteSpace } from "./catalog/barcodes";
import { itemStockUnitId } from "./catalog/document";
import { isPlainGtin, parseGs1 } from "./catalog/gs1";

/** The codes to look a scan up by, best first, and what else it said about the goods. */
export interface ScanLookup {
  codes: string[];
  batchCode?: string;
  /** "YYYY-MM-DD". */
  expiresOn?: string;
}

export interface ScannedStock {
  stockUnitId: string;
  /** What one pack holds, when it was a pack's code. */
  packMilli?: number;
  batchCode?: string;
  expiresOn?: string;
}

export type StockScan =
  | { found: ScannedStock }
  /** `untracked`: a product, but one without stock; `elsewhere`: a stock unit, but not one of those asked for. */
  | { missed: "unknown" | "ambiguous" | "untracked" | "elsewhere" };

/** A GS1 date, "YYMMDD" in this century, in which day 00 is the last of the month. */
export function gs1Date(yymmdd: string): string | undefined {
  const found = /^(\d{2})(\d{2})(\d{2})$/.exec(yymmdd);
  if (!found) return undefined;
  const [, year, month, day] = found.map(Number) as [number, number, number, number];
  const lastDay = new Date(Date.UTC(2000 + year, month, 0)).getUTCDate();
  const date = `20${twoDigits(year)}-${twoDigits(month)}-${twoDigits(day === 0 ? lastDay : day)}`;
  return month >= 1 && month <= 12 && isCalendarDate(date) ? date : undefined;
}

/**
 * A GS1 element string is looked up by its GTIN, as it stands and then without one and two leading zeros, so
 * that a GTIN-14 finds the EAN-13 or UPC-A that the catalog holds; anything else by its whole text.
 */
export function scanLookup(scanned: string): ScanLookup {
  const whole = withoutWhiteSpace(scanned);
  const elements = isPlainGtin(whole) ? undefined : parseGs1(scanned);
  const gtin = elements?.get("01");
  if (!elements || !gtin || !/^\d{14}$/.test(gtin)) return { codes: whole ? [whole] : [] };
  const codes = [0, 1, 2]
    .filter((zeros) => gtin.startsWith("0".repeat(zeros)))
    .map((zeros) => gtin.slice(zeros));
  const batchCode = elements.get("10")?.trim();
  const expiresOn = gs1Date(elements.get("17") ?? "");
  return { codes, ...(batchCode && { batchCode }), ...(expiresOn && { expiresOn }) };
}

type Resolve = (code: string) => ReturnType<typeof commands.resolveCatalogBarcode>;

/**
 * Finds what a scan names among `units` (the stock that the venue tracks), of which only those of `wanted` are
 * asked for. A unit's own pack code comes before the catalog, since a case often carries a product's number too.
 */
export async function resolveStockScan(
  scanned: string,
  units: readonly StockUnitView[],
  wanted: readonly string[],
  resolve: Resolve = commands.resolveCatalogBarcode,
): Promise<StockScan> {
  const { codes, ...extras } = scanLookup(scanned);
  const live = units.filter(({ archivedAt }) => archivedAt === null);
  const pick = (stockUnitId: string, packMilli?: number): StockScan => {
    if (!live.some(({ id }) => id === stockUnitId)) return { missed: "untracked" };
    if (!wanted.includes(stockUnitId)) return { missed: "elsewhere" };
    return { found: { stockUnitId, ...(packMilli && { packMilli }), ...extras } };
  };

  const packed = codes.flatMap((code) =>
    live.filter(({ packCode, packMilli }) => packMilli && packCode && withoutWhiteSpace(packCode) === code),
  );
  const pack = packed.find(({ id }) => wanted.includes(id)) ?? packed[0];
  if (pack) return pick(pack.id, pack.packMilli ?? undefined);

  for (const code of codes) {
    const hit = await unwrap(resolve(code));
    if (hit.kind === "ambiguous") return { missed: "ambiguous" };
    if (hit.kind === "one") return pick(itemStockUnitId(hit.value.brand, hit.value.catalog_item_id));
  }
  return { missed: "unknown" };
}
