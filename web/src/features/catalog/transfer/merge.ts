// Bringing the brands of a file into the venue's catalog.

import { itemStockUnitId, mapItems } from "@/domain/catalog/document";
import type { CatalogBrand, CatalogDocument, StockComponentSpec } from "@/domain/catalog/types";

/** A brand that the document has is replaced whole; any other is appended. The rest stays as it is. */
export function mergeBrands(base: CatalogDocument, incoming: CatalogBrand[]): CatalogDocument {
  const sectionsByBrand = new Map(
    [...base.brands, ...incoming].map(({ brand, sections }) => [brand, sections]),
  );
  return { ...base, brands: [...sectionsByBrand].map(([brand, sections]) => ({ brand, sections })) };
}

/** The brands under the slugs that the venue gave them. A product that is counted as another follows it. */
export function withVenueSlugs(brands: CatalogBrand[], given: ReadonlyMap<string, string>): CatalogBrand[] {
  function follow(component: StockComponentSpec): StockComponentSpec {
    for (const [from, to] of given) {
      const prefix = itemStockUnitId(from, "");
      if (component.unit.startsWith(prefix))
        return { ...component, unit: itemStockUnitId(to, component.unit.slice(prefix.length)) };
    }
    return component;
  }
  const following = <Counted extends { stockComponents?: StockComponentSpec[] }>(counted: Counted) => ({
    ...counted,
    stockComponents: counted.stockComponents?.map(follow),
  });

  const renamed = brands.map((entry) => ({ ...entry, brand: given.get(entry.brand) ?? entry.brand }));
  return mapItems({ version: "", brands: renamed }, (item) => ({
    ...following(item),
    modifications: item.modifications?.map((group) => ({ ...group, options: group.options.map(following) })),
  })).brands;
}
