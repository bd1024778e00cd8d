// The rules that a catalog has to keep. The texts name ids, for someone who is mending a file, and are not translated.

import { barcodeProblem, normaliseBarcodes } from "@/domain/catalog/barcodes";
import { allSections, itemStockUnitId } from "@/domain/catalog/document";
import { type CatalogEntry, indexCatalog } from "@/domain/catalog/published";
import type {
  CatalogBrand,
  CatalogDocument,
  CatalogItem,
  ExtrasGroup,
  StockComponentSpec,
} from "@/domain/catalog/types";
import { asInteger, asText } from "@/domain/json-readers";
import { resolveText } from "@/domain/localized";

type Problems = Generator<string>;

/** What an item is checked against besides itself. */
interface Surroundings {
  sharedGroups: Set<string>;
  componentsByUnit: Map<string, StockComponentSpec[]>;
}

const isWhole = (value: unknown, min?: number) => asInteger(value, min) !== undefined;
const isWrong = (value: unknown, min?: number) => value !== undefined && !isWhole(value, min);

/** Makes a test that is true from the second time that it is given a value. */
function repeats(): (value: string) => boolean {
  const seen = new Set<string>();
  return (value) => seen.size === seen.add(value).size;
}

function* componentProblems(
  label: string,
  components: StockComponentSpec[] = [],
  ownUnit?: string,
): Problems {
  for (const { unit, perMilli } of components) {
    if (!asText(unit)) yield `${label}: a stock component names no unit`;
    if (!isWhole(perMilli, 1)) yield `${label}: a stock component's per-sale quantity must be more than zero`;
    if (ownUnit && unit === ownUnit) yield `${label}: a product cannot be a component of itself`;
  }
}

function* optionProblems(label: string, { options, defaults = [], type }: ExtrasGroup): Problems {
  const isRepeated = repeats();
  for (const { slug, label: name, priceDeltaMinor, stockComponents } of options) {
    if (!asText(slug)) yield `${label}: an option has no id`;
    else if (isRepeated(slug)) yield `${label}: two options share the id "${slug}"`;
    if (!resolveText(name)) yield `${label}/${slug}: the option has no name`;
    if (isWrong(priceDeltaMinor))
      yield `${label}/${slug}: the price change must be a whole number of minor units`;
    yield* componentProblems(`${label}/${slug}`, stockComponents);
  }
  for (const slug of defaults) {
    if (!options.some((option) => option.slug === slug))
      yield `${label}: "${slug}" is default but is not an option`;
  }
  if (type === "choose-one" && defaults.length > 1)
    yield `${label}: a choose-one group can have only one default`;
}

export function* groupProblems(prefix: string, groups: ExtrasGroup[] = []): Problems {
  const isRepeated = repeats();
  for (const group of groups) {
    const label = `${prefix}/${group.slug}`;
    if (!asText(group.slug)) yield `${prefix}: an extras group has no id`;
    else if (isRepeated(group.slug)) yield `${prefix}: two extras groups share the id "${group.slug}"`;
    if (!resolveText(group.label)) yield `${label}: the extras group has no name`;
    if (group.options.length === 0) yield `${label}: the extras group has no options`;
    yield* optionProblems(label, group);
  }
}

function* sizeProblems(label: string, { netWeightGrams, grossWeightGrams, volumeMl }: CatalogItem): Problems {
  const sizes = { "net weight": netWeightGrams, "gross weight": grossWeightGrams, volume: volumeMl };
  for (const [field, size] of Object.entries(sizes)) {
    if (isWrong(size, 1)) yield `${label}: the ${field} must be a whole positive number`;
  }
  if (netWeightGrams !== undefined && grossWeightGrams !== undefined && grossWeightGrams < netWeightGrams)
    yield `${label}: gross weight is below net weight`;
}

/** Whether the unit is reached again by way of another. */
function loopsBack(unit: string, { componentsByUnit }: Surroundings): boolean {
  const partsOf = (whole: string) => (componentsByUnit.get(whole) ?? []).map((component) => component.unit);
  const reached = new Set(partsOf(unit).filter((part) => part !== unit));
  // A set's iteration goes on to what is added meanwhile.
  for (const whole of reached) for (const part of partsOf(whole)) reached.add(part);
  return reached.has(unit);
}

function* itemProblems(brand: string, item: CatalogItem, surroundings: Surroundings): Problems {
  const label = `${brand}/${item.id || "(no id)"}`;
  const unit = itemStockUnitId(brand, item.id);
  if (!resolveText(item.name)) yield `${label}: the item has no name`;
  if (!isWhole(item.priceMinor, 0))
    yield `${label}: the price must be a whole number of minor units, zero or more`;
  if (isWrong(item.costMinor, 0))
    yield `${label}: the cost must be a whole number of minor units, zero or more`;
  if (isWrong(item.minimumAge, 1)) yield `${label}: the minimum age must be a whole number of years`;
  for (const reason of normaliseBarcodes(item.barcodes).map(barcodeProblem)) {
    if (reason) yield `${label}: ${reason}`;
  }
  yield* sizeProblems(label, item);
  yield* componentProblems(label, item.stockComponents, unit);
  if (loopsBack(unit, surroundings)) yield `${label}: its stock components loop back to it`;
  if (item.taxRate?.trim() === "")
    yield `${label}: the tax rate is blank — leave it unset for the venue's default`;
  yield* groupProblems(label, item.modifications);
  for (const slug of item.optionGroupRefs ?? []) {
    if (!surroundings.sharedGroups.has(slug))
      yield `${label}: uses a shared option group "${slug}" that does not exist`;
  }
}

function* brandProblems({ brand, sections }: CatalogBrand, surroundings: Surroundings): Problems {
  const [isRepeatedSection, isRepeatedItem] = [repeats(), repeats()];
  for (const { id, title, items } of allSections(sections)) {
    if (!asText(id)) yield `${brand}: a section has no id`;
    else if (isRepeatedSection(id)) yield `${brand}: two sections share the id "${id}"`;
    if (!resolveText(title)) yield `${brand}/${id}: the section has no name`;
    for (const item of items) {
      if (!asText(item.id)) yield `${brand}: an item has no id`;
      else if (isRepeatedItem(item.id)) yield `${brand}: two items share the id "${item.id}"`;
      yield* itemProblems(brand, item, surroundings);
    }
  }
}

/** The codes that more than one item carries, each as it was first written. */
function sharedCodes(
  entries: CatalogEntry[],
  codesOf: (item: CatalogItem) => string[],
  keyOf = (code: string) => code,
) {
  const uses = new Map<string, { code: string; items: Set<string> }>();
  for (const { brand, item } of entries) {
    for (const code of codesOf(item)) {
      const use = uses.get(keyOf(code)) ?? { code, items: new Set() };
      use.items.add(`${brand}/${item.id}`);
      uses.set(keyOf(code), use);
    }
  }
  return [...uses.values()]
    .filter(({ items }) => items.size > 1)
    .map(({ code, items }) => ({ code, count: items.size, names: [...items].join(", ") }));
}

/** SKUs are compared in this form. */
export const skuKey = (sku = "") => sku.trim().toLowerCase();

function* clashProblems(entries: CatalogEntry[]): Problems {
  const barcodesOf = (item: CatalogItem) => normaliseBarcodes(item.barcodes).map(({ code }) => code);
  for (const { code, count, names } of sharedCodes(entries, barcodesOf))
    yield `the barcode ${code} is on ${count} different items (${names}) — a scan of it will resolve to none of them`;

  const skusOf = ({ itemCode }: CatalogItem) => (itemCode?.trim() ? [itemCode.trim()] : []);
  for (const { code, count, names } of sharedCodes(entries, skusOf, skuKey))
    yield `the SKU "${code}" is on ${count} items (${names}) — a SKU names one product, so this one names none of them`;
}

/** Everything that is wrong with a document; empty when it is valid. */
export function validateCatalog({ brands, optionGroups = [] }: CatalogDocument): string[] {
  const { entries } = indexCatalog(brands);
  const slugs = optionGroups.map(({ slug }) => slug);
  const surroundings: Surroundings = {
    sharedGroups: new Set(slugs),
    componentsByUnit: new Map(
      entries.map(({ brand, item }) => [itemStockUnitId(brand, item.id), item.stockComponents ?? []]),
    ),
  };
  return [
    ...slugs.filter(repeats()).map((slug) => `shared option groups: two groups share the id "${slug}"`),
    ...groupProblems("shared option groups", optionGroups),
    ...brands.flatMap((brand) => [...brandProblems(brand, surroundings)]),
    ...clashProblems(entries),
  ];
}
