// An item while it is edited, and the item that saving makes of that.

import { normaliseBarcodes, type TypedBarcode } from "@/domain/catalog/barcodes";
import type { CatalogField } from "@/domain/catalog/shape";
import type { CatalogItem, ExtrasGroup } from "@/domain/catalog/types";
import { validateCatalog } from "@/domain/catalog/validation";
import { unlessEmpty } from "@/domain/lists";
import { type LocalizedText, resolveText } from "@/domain/localized";
import { decimalSeparator } from "@/domain/measures";
import { inCurrency, moneyFormat } from "@/domain/money";
import { parseMoney, plainAmount } from "@/domain/money-format";
import { ownPrice, type PriceList } from "@/domain/pricing/price-lists";
import { t } from "@/i18n";
import { weekProblems } from "@/parts/week-editor";

/** Amounts stay texts until they are saved, so that a half-typed one is never tidied away. */
export interface ItemForm {
  item: CatalogItem;
  price: string;
  cost: string;
  /** By price list id. */
  listPrices: Record<string, string>;
  /** Those that are still empty included. */
  barcodes: TypedBarcode[];
}

/** What each tab of the editor is given. */
export interface TabProps {
  brand: string;
  /** Nothing for a product that has not been saved yet. */
  stored: CatalogItem | undefined;
  form: ItemForm;
  shows(field: CatalogField): boolean;
  edit(changes: Partial<ItemForm>): void;
  patch(changes: Partial<CatalogItem>): void;
}

/** A list's new price for the item; nothing takes the item off the list. */
export type ListChanges = Map<string, number | undefined>;

export const digitsOf = (list?: PriceList) => inCurrency(moneyFormat(), list).digits;

export function amountText(minor: number | undefined, digits = digitsOf()): string {
  return minor === undefined ? "" : plainAmount(minor, digits, decimalSeparator());
}

/** Nothing unless the text is an amount of zero or more. */
export function typedAmount(text: string, digits = digitsOf()): number | undefined {
  const minor = parseMoney(text, digits);
  return minor !== undefined && minor >= 0 ? minor : undefined;
}

export function formOf(stored: CatalogItem | undefined, lists: PriceList[]): ItemForm {
  const item = stored ?? { id: "", name: {}, priceMinor: 0, inStock: true };
  return {
    item,
    price: amountText(stored?.priceMinor),
    cost: amountText(item.costMinor),
    listPrices: Object.fromEntries(
      lists.map((list) => [list.id, amountText(ownPrice(list, item.id), digitsOf(list))]),
    ),
    barcodes: normaliseBarcodes(item.barcodes),
  };
}

/** The key of the text that says what has to be filled in before saving. */
export function whatIsMissing({ item, price }: ItemForm): string | undefined {
  if (!resolveText(item.name)) return price.trim() ? "needs_name" : "needs_name_and_price";
  return price.trim() ? undefined : "needs_price";
}

type AmountComplaint = "toast_bad_price" | "toast_bad_cost" | "toast_bad_list_price";

/** What to type in place of a price or cost that is no amount, with an example in the venue's currency. */
export function amountComplaint(complaint: AmountComplaint, list?: PriceList): string {
  const digits = digitsOf(list);
  const example = amountText(Math.floor(12.5 * 10 ** digits), digits);
  return t(`tessaron.catalog.${complaint}`, { example, name: list?.name });
}

/** Whether something is typed that is no amount. */
export const isNoAmount = (text: string | undefined, list?: PriceList) =>
  Boolean(text?.trim()) && typedAmount(text ?? "", digitsOf(list)) === undefined;

/** The first price or cost typed that is no amount, said as what to type instead. */
export function amountTyped({ price, cost, listPrices }: ItemForm, lists: PriceList[]): string | undefined {
  if (isNoAmount(price)) return amountComplaint("toast_bad_price");
  if (isNoAmount(cost)) return amountComplaint("toast_bad_cost");
  const list = lists.find((each) => isNoAmount(listPrices[each.id], each));
  return list && amountComplaint("toast_bad_list_price", list);
}

function requireAmount(text: string, complaint: AmountComplaint, list?: PriceList): number {
  const minor = typedAmount(text, digitsOf(list));
  if (minor !== undefined) return minor;
  throw new Error(amountComplaint(complaint, list));
}

function listChangesOf({ item, listPrices }: ItemForm, lists: PriceList[]): ListChanges {
  const changes: ListChanges = new Map();
  for (const list of lists) {
    const text = listPrices[list.id]?.trim();
    const priceMinor = text ? requireAmount(text, "toast_bad_list_price", list) : undefined;
    if (priceMinor !== ownPrice(list, item.id)) changes.set(list.id, priceMinor);
  }
  return changes;
}

function trimmed(text: LocalizedText = {}): LocalizedText | undefined {
  const entries = Object.entries(text).flatMap(([tag, value]) => (value.trim() ? [[tag, value.trim()]] : []));
  return entries.length > 0 ? Object.fromEntries(entries) : undefined;
}

interface Saving {
  brand: string;
  /** The item's own, or the one that a new item is to get. */
  id: string;
  nounLabel: string;
  lists: PriceList[];
  optionGroups: ExtrasGroup[] | undefined;
}

/** Throws the first thing that is wrong. */
export function savedItem(form: ItemForm, { brand, id, nounLabel, lists, optionGroups }: Saving) {
  const priceMinor = requireAmount(form.price, "toast_bad_price");
  const costMinor = form.cost.trim() ? requireAmount(form.cost, "toast_bad_cost") : undefined;
  const listChanges = listChangesOf(form, lists);
  const name = trimmed(form.item.name);
  if (!name) throw new Error(t("tessaron.catalog.toast_needs_name", { noun: nounLabel.toLowerCase() }));

  const item: CatalogItem = {
    ...form.item,
    id,
    name,
    priceMinor,
    costMinor,
    description: trimmed(form.item.description),
    prepArea: form.item.prepArea?.trim() || undefined,
    itemCode: form.item.itemCode?.trim() || undefined,
    barcodes: unlessEmpty(normaliseBarcodes(form.barcodes)),
  };
  const sections = [{ id: "draft", title: { en: "draft" }, items: [item] }];
  const [problem] = [
    ...validateCatalog({ version: "draft", brands: [{ brand, sections }], optionGroups }),
    ...weekProblems(item.sellingHours ?? []),
  ];
  if (problem) throw new Error(problem);
  return { item, listChanges };
}
