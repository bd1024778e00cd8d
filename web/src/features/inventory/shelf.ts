// How the shelf list cuts, finds and groups the stock units.

import { addDays } from "@/domain/calendar";
import { availableMilli, isOnShelf, reorderNeed } from "@/domain/stock";
import type { StockUnitView } from "@/native/bindings.gen";

const EXPIRY_WARNING_DAYS = 30;

export const CUTS = ["all", "not_counted", "oversold", "needs_ordering", "expiring", "archived"] as const;
export type Cut = (typeof CUTS)[number];

/** Its best-before is within the warning days of `today`, or already past. */
export function expiresSoon(nextExpiry: string | null, today: string): boolean {
  return nextExpiry !== null && nextExpiry <= addDays(today, EXPIRY_WARNING_DAYS);
}

export function isInCut(unit: StockUnitView, cut: Cut, today: string): boolean {
  const live = unit.archivedAt === null;
  const available = availableMilli(unit);
  switch (cut) {
    case "all":
      return live;
    case "not_counted":
      return isOnShelf(unit) && unit.onHandMilli === null;
    case "oversold":
      return live && available !== undefined && available <= 0;
    case "needs_ordering":
      return live && reorderNeed(unit) !== undefined;
    case "expiring":
      return live && expiresSoon(unit.nextExpiry, today);
    case "archived":
      return !live;
  }
}

export function cutCounts(units: StockUnitView[], today: string): Record<Cut, number> {
  const counts = Object.fromEntries(CUTS.map((cut) => [cut, 0])) as Record<Cut, number>;
  for (const unit of units) for (const cut of CUTS) if (isInCut(unit, cut, today)) counts[cut]++;
  return counts;
}

export interface NamedUnit {
  unit: StockUnitView;
  name: string;
  /** The catalog section that the product is in; none outside the catalog. */
  section?: string;
  /** Its brand's name, where the venue has several. */
  brand?: string;
}

/** The name, the brand, the catalog item's id and, while locations are shown, the place. */
export function matchesSearch({ unit, name, brand }: NamedUnit, query: string, locations: boolean): boolean {
  const wanted = query.trim().toLowerCase();
  if (!wanted) return true;
  const haystack = [name, brand, unit.catalogItemId, locations ? unit.location : null];
  return haystack.some((text) => text?.toLowerCase().includes(wanted));
}

export type Grouping = "none" | "section" | "location";

export interface Group {
  /** None for the group of those that have no section, or no place. */
  name?: string;
  rows: NamedUnit[];
}

/** Groups in the order of their names, the unnamed one last. */
export function groupRows(rows: NamedUnit[], grouping: Grouping): Group[] {
  if (grouping === "none") return [{ rows }];
  const groups = new Map<string | undefined, NamedUnit[]>();
  for (const row of rows) {
    const name = (grouping === "section" ? row.section : row.unit.location) || undefined;
    groups.set(name, [...(groups.get(name) ?? []), row]);
  }
  return [...groups]
    .map(([name, grouped]) => ({ name, rows: grouped }))
    .sort((a, b) => (a.name === undefined ? 1 : b.name === undefined ? -1 : a.name.localeCompare(b.name)));
}
