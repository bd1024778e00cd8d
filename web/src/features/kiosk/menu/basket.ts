// The guest's basket, kept on the kiosk until Confirm, and the prices it shows.

import { defaultSelection, modifiersOf, type Selection } from "@/domain/catalog/options";
import type { CatalogItem, ExtrasGroup } from "@/domain/catalog/types";
import type { PriceList } from "@/domain/pricing/price-lists";
import { listedPrice } from "@/domain/pricing/price-lists";
import type { ItemModifier } from "@/native/bindings.gen";
import { keyOf } from "./menu";

export const MAX_QTY = 99;

export interface BasketLine {
  key: string;
  brand: string;
  itemId: string;
  selection: Selection;
  qty: number;
}

/** Finds an item of the catalog by brand and id; the basket holds no copies of items. */
export type FindItem = (brand: string, itemId: string) => CatalogItem | undefined;

const clampQty = (qty: number) => Math.min(MAX_QTY, Math.floor(qty));

/** What the sheet starts on: the defaults that still exist, and the first option of a required choose-one. */
export function firstSelection(item: CatalogItem): Selection {
  const defaults = defaultSelection(item);
  const groups = (item.modifications ?? []).map((group) => {
    const chosen = defaults[group.slug] ?? [];
    const first = group.options[0]?.slug;
    const startsOnFirst = group.type === "choose-one" && group.required && chosen.length === 0 && first;
    return [group.slug, startsOnFirst ? [first] : chosen];
  });
  return Object.fromEntries(groups);
}

/** A choose-one tap selects exactly that option; a choose-any tap toggles it. */
export function tapOption(selection: Selection, group: ExtrasGroup, slug: string): Selection {
  if (group.type === "choose-one") return { ...selection, [group.slug]: [slug] };
  const chosen = selection[group.slug] ?? [];
  const next = chosen.includes(slug) ? chosen.filter((each) => each !== slug) : [...chosen, slug];
  return { ...selection, [group.slug]: next };
}

function selectionKey(selection: Selection): string {
  const groups = Object.entries(selection)
    .filter(([, slugs]) => slugs.length > 0)
    .map(([group, slugs]) => [group, [...slugs].sort()] as const)
    .sort(([first], [second]) => first.localeCompare(second));
  return JSON.stringify(groups);
}

/** The same item with the same choices gains the quantity, up to 99; anything else is a new line. */
export function addToBasket(
  lines: readonly BasketLine[],
  added: Omit<BasketLine, "key">,
  newKey: () => string = () => crypto.randomUUID(),
): BasketLine[] {
  const twin = lines.find(
    (line) =>
      line.brand === added.brand &&
      line.itemId === added.itemId &&
      selectionKey(line.selection) === selectionKey(added.selection),
  );
  if (twin)
    return lines.map((line) => (line === twin ? { ...line, qty: clampQty(line.qty + added.qty) } : line));
  return [...lines, { ...added, qty: clampQty(added.qty), key: newKey() }];
}

/** A quantity of 0 or less takes the line out. */
export function setLineQty(lines: readonly BasketLine[], key: string, qty: number): BasketLine[] {
  if (qty <= 0) return lines.filter((line) => line.key !== key);
  return lines.map((line) => (line.key === key ? { ...line, qty: clampQty(qty) } : line));
}

/** The modifier records of a choice: a removal for a left-out included option, an addition for any other. */
export function modifierRecords(item: CatalogItem, selection: Selection, list?: PriceList): ItemModifier[] {
  return modifiersOf(item, selection, list);
}

/** One piece of the item as chosen: its price and every modifier's delta. */
export function unitPrice(item: CatalogItem, selection: Selection, list?: PriceList): number {
  const base = listedPrice(list, item.id, item.priceMinor);
  return modifierRecords(item, selection, list).reduce(
    (sum, { priceDeltaMinor }) => sum + priceDeltaMinor,
    base,
  );
}

export interface PackagingLine {
  brand: string;
  item: CatalogItem;
  qty: number;
}

/** The boxes and cups a take-away basket needs: each line's packaging items of its brand, summed per item. */
export function packagingLines(lines: readonly BasketLine[], find: FindItem): PackagingLine[] {
  const needed = new Map<string, PackagingLine>();
  for (const line of lines) {
    for (const { itemId, qty = 1 } of find(line.brand, line.itemId)?.packagingItems ?? []) {
      const packaging = find(line.brand, itemId);
      if (!packaging?.packagingClass) continue;
      const key = keyOf(line.brand, itemId);
      const held = needed.get(key) ?? { brand: line.brand, item: packaging, qty: 0 };
      needed.set(key, { ...held, qty: held.qty + line.qty * Math.max(1, Math.floor(qty)) });
    }
  }
  return [...needed.values()];
}

/** The sum of the lines and the packaging, before the venue's charges. */
export function basketTotal(
  lines: readonly BasketLine[],
  packaging: readonly PackagingLine[],
  find: FindItem,
  list?: PriceList,
): number {
  const ofLines = lines.reduce((sum, line) => {
    const item = find(line.brand, line.itemId);
    return item ? sum + unitPrice(item, line.selection, list) * line.qty : sum;
  }, 0);
  return packaging.reduce(
    (sum, { item, qty }) => sum + listedPrice(list, item.id, item.priceMinor) * qty,
    ofLines,
  );
}

export const itemCount = (lines: readonly BasketLine[]) => lines.reduce((sum, { qty }) => sum + qty, 0);
