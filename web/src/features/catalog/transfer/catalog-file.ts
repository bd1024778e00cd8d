// The JSON file in which a catalog travels from one venue to another.

import { twoDigits } from "@/domain/calendar";
import { allItems, expandSharedGroups, readCatalogDocument } from "@/domain/catalog/document";
import type { CatalogBrand, CatalogDocument, CatalogItem } from "@/domain/catalog/types";
import { asFields, asList, asText, isFields, parseJson } from "@/domain/json-readers";
import { t } from "@/i18n";
import { product } from "@/ui";
import { keepingFields, type TransferField } from "./field-groups";

export const FILE_FORMAT = { format: "tessaron-catalog", formatVersion: 2 } as const;

export interface CatalogExportFile {
  format: string;
  formatVersion: number;
  exportedAt: string;
  currency?: string;
  currencyDigits?: number;
  brands: CatalogBrand[];
}

export interface Money {
  currency: string;
  digits: number;
}

/** What someone has ticked in the export or the import dialog. */
export interface TransferChoice {
  brands: string[];
  fields: TransferField[];
}

/** Items carry their shared groups themselves, since the venue that reads the file has none of them. */
export function exportFile(
  document: CatalogDocument,
  choice: TransferChoice,
  money: Money,
  brandLabel: (slug: string) => string,
): CatalogExportFile {
  const chosen = expandSharedGroups(document).brands.filter(({ brand }) => choice.brands.includes(brand));
  return {
    ...FILE_FORMAT,
    exportedAt: new Date().toISOString(),
    currency: money.currency,
    currencyDigits: money.digits,
    brands: keepingFields(chosen, choice.fields).map(({ brand, sections }) => ({
      brand,
      name: brandLabel(brand) || undefined,
      sections,
    })),
  };
}

export function exportFileName({ brands }: CatalogExportFile, now = new Date()): string {
  const which = brands.length > 2 ? `${brands.length}-brands` : brands.map(({ brand }) => brand).join("-");
  const date = [now.getFullYear(), now.getMonth() + 1, now.getDate()];
  const stamp = [...date, now.getHours(), now.getMinutes(), now.getSeconds()].map(twoDigits).join("");
  return `tessaron-catalog-${which}-${stamp}.json`;
}

export const fileText = (file: CatalogExportFile) => JSON.stringify(file, null, 2);

type Check = (value: unknown) => boolean;

const isText: Check = (value) => typeof value === "string";
const isSwitch: Check = (value) => typeof value === "boolean";
const listOf = (check: Check) => (value: unknown) => Array.isArray(value) && value.every(check);
const optional = (check: Check) => (value: unknown) => value === undefined || check(value);
const having = (checks: Record<string, Check>) => (value: unknown) =>
  isFields(value) && Object.entries(checks).every(([key, check]) => check(value[key]));

const isName: Check = (value) => asText(value) !== undefined;
const isSection = having({ id: isText, items: Array.isArray });
const isBrandList = listOf(having({ brand: isName, sections: listOf(isSection) }));

const text = optional(isText);
const texts = optional(listOf(isText));
const translations = optional((value) => isFields(value) && Object.values(value).every(isText));
const group = having({
  label: translations,
  defaults: texts,
  options: listOf(having({ label: translations })),
});

/** The kinds that validation and the tills take for granted. Values are for validation to judge. */
const isItem = having({
  name: translations,
  description: translations,
  imageUrl: text,
  inStock: optional(isSwitch),
  allergens: texts,
  tags: texts,
  prepArea: text,
  sellingHours: optional(listOf(isFields)),
  itemCode: text,
  barcodes: optional(listOf((barcode) => isText(barcode) || isText(asFields(barcode).code))),
  soldBy: text,
  priceBasis: optional(Number.isSafeInteger),
  taxRate: text,
  packagingClass: text,
  packagingItems: optional(listOf(having({ itemId: isText }))),
  modifications: optional(listOf(group)),
  optionGroupRefs: texts,
} satisfies Partial<Record<keyof CatalogItem, Check>>);

function refusal(problem: string, values?: Record<string, unknown>): Error {
  return new Error(t(`tessaron.catalog.import_problem_${problem}`, { product: product.name, ...values }));
}

/** The brands of a catalog file. Throws what a person should be told when it cannot be imported here. */
export function readCatalogFile(content: string, venueMoney: Money): CatalogBrand[] {
  const file = parseJson(content);
  if (!isFields(file)) throw refusal("not_json");
  if (file.format !== FILE_FORMAT.format) throw refusal("not_a_catalog");
  if (typeof file.formatVersion !== "number" || file.formatVersion > FILE_FORMAT.formatVersion)
    throw refusal("newer_version");
  if (!isBrandList(file.brands)) throw refusal("not_a_catalog");

  const brands = readCatalogDocument(file)?.brands ?? [];
  if (!brands.every(({ sections }) => allItems(sections).every(isItem))) throw refusal("not_a_catalog");

  const fileCurrency = asText(file.currency) ?? venueMoney.currency;
  const sameDigits = (file.currencyDigits ?? venueMoney.digits) === venueMoney.digits;
  if (fileCurrency.toUpperCase() !== venueMoney.currency.toUpperCase() || !sameDigits)
    throw refusal("other_currency", { fileCurrency, venueCurrency: venueMoney.currency });

  const names = asList(file.brands).map((entry) => asText(asFields(entry).name));
  return brands.map((entry, index) => ({ ...entry, name: names[index] }));
}
