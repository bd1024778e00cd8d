// What a code scanned or typed while counting or receiving stock names: a product, or the pack of a unit,
// with the lot and best-before that a GS1 code carries.

import { unwrap } from "@/native/answer";
import { commands, type StockUnitView } from "@/native/bindings.gen";
import { twoDigits } from "./calendar";
import { itemStockUnitId } from "./catalog/document";
import { parseGs1 } from "./gs1";

export interface ScannedCode {
  /** The texts to look the code up by, in order. */
  codes: string[];
  lot?: string;
  /** YYYY-MM-DD. */
  expiresOn?: string;
}

/** A GS1 date, YYMMDD in this century; a day of 00 is the month's last. */
export function gs1Date(text: string): string | undefined {
  const found = /^(\d\d)(\d\d)(\d\d)$/.exec(text);
  if (!found) return undefined;
  const [year, month, day] = [2000 + Number(found[1]), Number(found[2]), Number(found[3])];
  if (month < 1 || month > 12) return undefined;
  const lastDay = new Date(Date.UTC(year, month, 0)).getUTCDate();
  if (day > lastDay) return undefined;
  return `${year}-${twoDigits(month)}-${twoDigits(day === 0 ? lastDay : day)}`;
}

/**
 * A GS1 element string is looked up by its GTIN: as it is, then without one and without two leading zeros.
 * Anything else is looked up as the whole text without its spaces.
 */
export function readScannedCode(scanned: string): ScannedCode {
  const elements = parseGs1(scanned);
  const gtin = elements?.get("01");
  if (elements && gtin && /^\d{14}$/.test(gtin)) {
    const codes = [gtin, gtin.slice(1), gtin.slice(2)].filter(
      (_, index) => index === 0 || gtin.startsWith("0".repeat(index)),
    );
    const lot = elements.get("10")?.trim();
    const expiresOn = gs1Date(elements.get("17") ?? "");
    return { codes, ...(lot && { lot }), ...(expiresOn && { expiresOn }) };
  }
  return { codes: [scanned.replace(/\s+/g, "")].filter(Boolean) };
}

export type StockScan =
  | { kind: "unit"; unit: StockUnitView; viaPack: boolean; lot?: string; expiresOn?: string }
  /** A product of the catalog that has no stock unit among `units`. */
  | { kind: "untracked"; brand: string; catalogItemId: string; lot?: string; expiresOn?: string }
  | { kind: "unknown" }
  | { kind: "ambiguous" };

/** Finds what a scan names among `units`: a pack's own code first, then the catalog's barcodes. */
export async function resolveStockScan(scanned: string, units: StockUnitView[]): Promise<StockScan> {
  const { codes, lot, expiresOn } = readScannedCode(scanned);
  const extras = { ...(lot && { lot }), ...(expiresOn && { expiresOn }) };
  for (const code of codes) {
    const pack = units.find((unit) => unit.archivedAt === null && unit.packCode === code);
    if (pack) return { kind: "unit", unit: pack, viaPack: true, ...extras };
    const hit = await unwrap(commands.resolveCatalogBarcode(code));
    if (hit.kind === "ambiguous") return { kind: "ambiguous" };
    if (hit.kind === "none") continue;
    const { brand, catalog_item_id: catalogItemId } = hit.value;
    const unit = units.find(({ id }) => id === itemStockUnitId(brand, catalogItemId));
    if (unit) return { kind: "unit", unit, viaPack: false, ...extras };
    return { kind: "untracked", brand, catalogItemId, ...extras };
  }
  return { kind: "unknown" };
}
