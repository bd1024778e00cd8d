import { normaliseBarcodes, withoutWhiteSpace } from "@/domain/catalog/barcodes";
import type { CatalogEntry } from "@/domain/catalog/published";
import type { CatalogItem } from "@/domain/catalog/types";
import type { LocalizedText } from "@/domain/localized";

/** The more exact a field, the earlier its hits are listed. */
const FIELDS = ["barcode", "sku", "name", "description"] as const;

type SearchField = (typeof FIELDS)[number];

export interface SearchHit extends CatalogEntry {
  matched: SearchField;
}

const holds = (text: unknown, wanted: string) =>
  typeof text === "string" && text.toLowerCase().includes(wanted);

/** `wanted` is in lower case. */
function anyLanguageHolds(text: LocalizedText | undefined, wanted: string): boolean {
  return Object.values(text ?? {}).some((each) => holds(each, wanted));
}

const MATCHES: Record<SearchField, (item: CatalogItem, wanted: string) => boolean> = {
  barcode: (item, wanted) =>
    normaliseBarcodes(item.barcodes).some(({ code }) => holds(code, withoutWhiteSpace(wanted))),
  sku: (item, wanted) => holds(item.itemCode, wanted),
  name: (item, wanted) => anyLanguageHolds(item.name, wanted),
  description: (item, wanted) => anyLanguageHolds(item.description, wanted),
};

export function searchCatalog(entries: readonly CatalogEntry[], query: string): SearchHit[] {
  const wanted = query.trim().toLowerCase();
  const hits = entries.flatMap((entry) => {
    const matched = FIELDS.find((field) => MATCHES[field](entry.item, wanted));
    return matched ? { ...entry, matched } : [];
  });
  return FIELDS.flatMap((field) => hits.filter(({ matched }) => matched === field));
}
