// The catalog that the tills sell from, whoever wrote it.

import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { parseJson } from "../json-readers";
import { getSetting, useSetting } from "../settings";
import { isWithinRanges, readOpeningHours } from "../venue/opening-hours";
import { venue } from "../venue/settings";
import { allSections, readCatalogDocument, sectionsOfBrand } from "./document";
import type { CatalogBrand, CatalogItem, CatalogSection } from "./types";

export interface CatalogEntry {
  brand: string;
  section: CatalogSection;
  item: CatalogItem;
}

export interface Catalog {
  /** In the venue's order of brands. */
  brands: CatalogBrand[];
  /** Every item, in menu order. */
  entries: CatalogEntry[];
  find(brand: string, itemId: string): CatalogEntry | undefined;
}

/** Each of the venue's brands with its cached sections; none when it has no cache. */
export function readCachedBrands(
  slugs = getSetting(venue.brands).map(({ slug }) => slug),
): Promise<CatalogBrand[]> {
  return Promise.all(
    slugs.map(async (brand) => {
      const document = readCatalogDocument(parseJson(await unwrap(commands.getCatalog(brand))));
      return { brand, sections: sectionsOfBrand(document, brand) };
    }),
  );
}

export function indexCatalog(brands: CatalogBrand[]): Catalog {
  const entries = brands.flatMap(({ brand, sections }) =>
    allSections(sections).flatMap((section) => section.items.map((item) => ({ brand, section, item }))),
  );
  const byId = new Map(entries.map((entry) => [`${entry.brand}:${entry.item.id}`, entry]));
  return { brands, entries, find: (brand, itemId) => byId.get(`${brand}:${itemId}`) };
}

/** The whole published catalog, read once for all screens and again when it changes. */
export function useCatalog() {
  const slugs = useSetting(venue.brands).map(({ slug }) => slug);
  return useNative(
    {
      key: ["catalog", slugs],
      read: async () => indexCatalog(await readCachedBrands(slugs)),
      reloadOn: ["catalog."],
    },
    { keepPrevious: true },
  );
}

/** Why an item cannot be sold at this moment of the venue's clock; nothing when it can. */
export function whyUnavailable(item: CatalogItem, now: { weekday: number; minute: number }) {
  if (item.active === false) return "inactive";
  if (item.inStock === false) return "out_of_stock";
  const hours = readOpeningHours(item.sellingHours);
  return hours.length > 0 && !isWithinRanges(hours, now.weekday, now.minute) ? "outside_hours" : undefined;
}
