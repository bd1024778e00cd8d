// The venue's VAT rates as they are edited, and what a change of them would do to prices.

import { allItems, mapItems } from "@/domain/catalog/document";
import type { CatalogDocument, CatalogItem } from "@/domain/catalog/types";
import { asInteger } from "@/domain/json-readers";
import { repeated } from "@/domain/lists";
import type { PriceList } from "@/domain/pricing/price-lists";
import type { TaxRate } from "@/domain/tax";
import { t } from "@/i18n";
import { mapOptionDeltas } from "./amounts";

export interface VatRates {
  rates: TaxRate[];
  defaultId: string | undefined;
}

export function vatProblems({ rates, defaultId }: VatRates): string[] {
  const problems: string[] = [];
  const report = (name: string, values = {}) =>
    problems.push(t(`tessaron.identity.vat.problem_${name}`, values));
  const isOutOfRange = (bp: number) => asInteger(bp, 0, 10000) === undefined;

  const twice = repeated(rates, ({ id }) => id);
  for (const rate of rates) {
    const names = { id: rate.id, name: rate.name.trim() || rate.id };
    if (!rate.id.trim()) report("no_id", names);
    else if (twice.includes(rate)) report("duplicate", names);
    if (!rate.name.trim()) report("no_name", names);
    if (isOutOfRange(rate.bp)) report("range", names);
    if (isOutOfRange(rate.toGoBp ?? 0)) report("to_go_range", names);
  }
  if (defaultId && !rates.some(({ id }) => id === defaultId)) report("default_unknown", { id: defaultId });
  if (!defaultId && rates.length > 0) report("no_default");
  return problems;
}

export interface RateMove {
  item: CatalogItem;
  fromBp: number;
  toBp: number;
}

/** A venue that pays no VAT applies none, whatever rates it has listed. */
export const NO_VAT: VatRates = { rates: [], defaultId: undefined };

function effectiveBp(item: CatalogItem, { rates, defaultId }: VatRates): number {
  return rates.find(({ id }) => id === (item.taxRate ?? defaultId))?.bp ?? 0;
}

export function rateMoves(catalog: CatalogDocument, before: VatRates, after: VatRates): RateMove[] {
  return allItems(catalog.brands.flatMap(({ sections }) => sections))
    .map((item) => ({ item, fromBp: effectiveBp(item, before), toBp: effectiveBp(item, after) }))
    .filter(({ fromBp, toBp }) => fromBp !== toBp);
}

/** The price with the same net at the new rate, rounded half up. */
export function keepingNet(minor: number, { fromBp, toBp }: Omit<RateMove, "item">): number {
  return Math.floor((2 * minor * (10000 + toBp) + (10000 + fromBp)) / (2 * (10000 + fromBp)));
}

/** `moves` are those of this very document. Costs stay as they are. */
export function repricedCatalog(catalog: CatalogDocument, moves: RateMove[]): CatalogDocument {
  const byItem = new Map(moves.map((move) => [move.item, move]));
  return mapItems(catalog, (item) => {
    const move = byItem.get(item);
    if (!move) return item;
    const reprice = (minor: number) => keepingNet(minor, move);
    return {
      ...item,
      priceMinor: reprice(item.priceMinor),
      modifications: mapOptionDeltas(item.modifications, reprice),
    };
  });
}

export function repricedLists(lists: PriceList[], moves: RateMove[]): PriceList[] {
  const byItemId = new Map(moves.map((move) => [move.item.id, move]));
  const reprice = ([id, minor]: [string, number]) => {
    const move = byItemId.get(id);
    return [id, move ? keepingNet(minor, move) : minor];
  };
  return lists.map((list) =>
    list.currency ? list : { ...list, prices: Object.fromEntries(Object.entries(list.prices).map(reprice)) },
  );
}
