// The stock units under the names that staff know them by, with what the catalog says of each.

import { useMemo } from "react";
import { useLocalized } from "@/domain/catalog/languages";
import { type Catalog, useCatalog } from "@/domain/catalog/published";
import { useSetting } from "@/domain/settings";
import { useStockUnitName } from "@/domain/stock";
import { venue } from "@/domain/venue/settings";
import type { StockUnitView } from "@/native/bindings.gen";
import type { NamedUnit } from "./shelf";

/** For each stock unit, how many products take it as a component, by themselves or with an option. */
export function productsUsing(catalog: Catalog | undefined): Map<string, number> {
  const counts = new Map<string, number>();
  for (const { item } of catalog?.entries ?? []) {
    const taken = new Set(
      [
        ...(item.stockComponents ?? []),
        ...(item.modifications ?? []).flatMap(({ options }) =>
          options.flatMap((o) => o.stockComponents ?? []),
        ),
      ].map(({ unit }) => unit),
    );
    for (const unit of taken) counts.set(unit, (counts.get(unit) ?? 0) + 1);
  }
  return counts;
}

/** Each unit with its display name, with its brand where the venue has several, and its catalog section. */
export function useNamedUnits(units: StockUnitView[] | undefined): NamedUnit[] | undefined {
  const nameOf = useStockUnitName();
  const localized = useLocalized();
  const catalog = useCatalog().data;
  const brands = useSetting(venue.brands);
  // biome-ignore lint/correctness/useExhaustiveDependencies: the names follow the catalog and the units
  return useMemo(
    () =>
      units?.map((unit) => {
        const entry =
          unit.brand && unit.catalogItemId ? catalog?.find(unit.brand, unit.catalogItemId) : undefined;
        const brand =
          brands.length > 1 && unit.brand
            ? (brands.find(({ slug }) => slug === unit.brand)?.name ?? unit.brand)
            : undefined;
        return { unit, name: nameOf(unit), section: entry && localized(entry.section.title), brand };
      }),
    [units, catalog, localized, brands],
  );
}

/** The brand's name where several brands share the venue; nothing where one has it all. */
export function useBrandName(brand: string | null): string | undefined {
  const brands = useSetting(venue.brands);
  if (brands.length < 2 || !brand) return undefined;
  return brands.find(({ slug }) => slug === brand)?.name ?? brand;
}

/** "Espresso (Café Aurora)" where several brands share the venue. */
export function useBrandLabel(): (brand: string | null, name: string) => string {
  const brands = useSetting(venue.brands);
  return (brand, name) => {
    if (brands.length < 2 || !brand) return name;
    return `${name} (${brands.find(({ slug }) => slug === brand)?.name ?? brand})`;
  };
}

export function useBrandedName(): (named: NamedUnit) => string {
  const label = useBrandLabel();
  return ({ unit, name }) => label(unit.brand, name);
}
