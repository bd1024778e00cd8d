// What an item costs the venue, worked out from the stock that selling it takes.

import type { CatalogItem, StockComponentSpec } from "@/domain/catalog/types";
import { measureOf, roundedQuotient } from "@/domain/measures";
import type { StockUnitView } from "@/native/bindings.gen";

export type CostedUnit = Pick<
  StockUnitView,
  "id" | "archivedAt" | "costMilli" | "mode" | "yieldMilli" | "components"
>;

/** The cost, or the ids of the units that have none yet. */
export type DerivedCost = { costMinor: number } | { missing: string[] };

/** A unit that is made to order stands for its ingredients. */
function expand(component: StockComponentSpec, unit: CostedUnit | undefined): StockComponentSpec[] {
  const yieldMilli = unit?.yieldMilli ?? 0;
  if (unit?.mode !== "expanded" || yieldMilli <= 0 || unit.components.length === 0) return [component];
  return unit.components.map((part) => ({
    unit: part.unit,
    perMilli: roundedQuotient(BigInt(component.perMilli) * BigInt(part.perMilli), BigInt(yieldMilli)),
  }));
}

export function derivedCost(
  item: CatalogItem,
  ownUnit: string,
  units: readonly CostedUnit[],
): DerivedCost | undefined {
  const unitOf = (id: string) => units.find((unit) => unit.id === id);
  const isTracked = unitOf(ownUnit)?.archivedAt === null;
  const itself = isTracked ? [{ unit: ownUnit, perMilli: 1000 }] : [];
  const components = item.stockComponents?.length ? item.stockComponents : itself;
  if (components.length === 0) return undefined;

  let total = 0n;
  const missing = new Set<string>();
  for (const { unit, perMilli } of components.flatMap((component) =>
    expand(component, unitOf(component.unit)),
  )) {
    const costMilli = unitOf(unit)?.costMilli ?? undefined;
    if (costMilli === undefined) missing.add(unit);
    else total += BigInt(perMilli) * BigInt(costMilli);
  }
  if (missing.size > 0) return { missing: [...missing] };

  const basis = measureOf(item) ? Math.max(1, item.priceBasis ?? 1) : 1;
  return { costMinor: roundedQuotient(total * BigInt(basis), 1_000_000n) };
}
