// The catalog prepared once for browsing and searching, so that a keystroke only filters.

import { allSections } from "@/domain/catalog/document";
import type { Catalog, CatalogEntry } from "@/domain/catalog/published";
import type { CatalogItem, CatalogSection } from "@/domain/catalog/types";
import type { LocalizedText } from "@/domain/localized";

const CATEGORY_COLORS = 5;

export interface ShelfItem extends CatalogEntry {
  key: string;
  name: string;
  /** That of its top category. */
  color: string;
  searchText: string;
}

export function categoryColor(position: number): string {
  return `var(--color-chart-${(position % CATEGORY_COLORS) + 1})`;
}

export function fold(text: string): string {
  return text.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase();
}

export function barcodesOf(item: CatalogItem) {
  return (item.barcodes ?? []).map((barcode) =>
    typeof barcode === "string" ? { code: barcode, kind: undefined } : barcode,
  );
}

function searchTextOf(item: CatalogItem, name: string): string {
  const codes = barcodesOf(item).map(({ code }) => code);
  return fold([name, ...Object.values(item.name ?? {}), item.itemCode, ...codes].join(" "));
}

/** Every item that is on sale, in menu order or, given a language to sort in, by name. */
export function stockShelf(
  catalog: Catalog,
  localized: (text: LocalizedText) => string,
  sortLanguage: string | undefined,
): ShelfItem[] {
  const colors = new Map<CatalogSection, string>();
  for (const { sections } of catalog.brands) {
    for (const [position, top] of sections.entries()) {
      for (const section of allSections([top])) colors.set(section, categoryColor(position));
    }
  }

  const shelf = catalog.entries
    .filter(({ item }) => item.active !== false)
    .map((entry) => {
      const name = localized(entry.item.name) || entry.item.id;
      const key = `${entry.brand}:${entry.section.id}:${entry.item.id}`;
      return {
        ...entry,
        key,
        name,
        color: colors.get(entry.section) ?? "",
        searchText: searchTextOf(entry.item, name),
      };
    });
  if (!sortLanguage) return shelf;
  const { compare } = new Intl.Collator(sortLanguage, { numeric: true, sensitivity: "base" });
  return shelf.sort((first, second) => compare(first.name, second.name));
}

export function inCategory(shelf: readonly ShelfItem[], brand: string, category: CatalogSection | undefined) {
  const sections = new Set(category && allSections([category]));
  return shelf.filter((each) => each.brand === brand && (!category || sections.has(each.section)));
}

/** The items of any brand whose names and codes hold every word. */
export function matching(shelf: readonly ShelfItem[], query: string): ShelfItem[] {
  const words = fold(query).split(/\s+/);
  return shelf.filter(({ searchText }) => words.every((word) => searchText.includes(word)));
}
