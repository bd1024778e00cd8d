// Where a stock unit leaves the shelf: the products that sell it, and the recipes that take it.

import { itemStockUnitId } from "@/domain/catalog/document";
import type { Catalog, CatalogEntry } from "@/domain/catalog/published";
import type { LocalizedText } from "@/domain/localized";
import type { StockUnitView } from "@/native/bindings.gen";

export type Selling =
  /** An item without components sells its own unit, one whole unit a sale. */
  | { entry: CatalogEntry; as: "itself" }
  | { entry: CatalogEntry; as: "component"; perMilli: number }
  | { entry: CatalogEntry; as: "option"; perMilli: number; option: LocalizedText };

export function sellersOf(catalog: Catalog | undefined, stockUnitId: string): Selling[] {
  const found: Selling[] = [];
  for (const entry of catalog?.entries ?? []) {
    const { brand, item } = entry;
    const components = item.stockComponents ?? [];
    if (components.length === 0 && itemStockUnitId(brand, item.id) === stockUnitId)
      found.push({ entry, as: "itself" });
    for (const { unit, perMilli } of components)
      if (unit === stockUnitId) found.push({ entry, as: "component", perMilli });
    for (const group of item.modifications ?? [])
      for (const option of group.options)
        for (const { unit, perMilli } of option.stockComponents ?? [])
          if (unit === stockUnitId) found.push({ entry, as: "option", perMilli, option: option.label });
  }
  return found;
}

export interface Use {
  unit: StockUnitView;
  perMilli: number;
}

/** The made units whose recipe takes it. */
export function recipesTaking(units: StockUnitView[], stockUnitId: string): Use[] {
  return units.flatMap((unit) =>
    unit.components
      .filter((component) => component.unit === stockUnitId)
      .map(({ perMilli }) => ({ unit, perMilli })),
  );
}
