// Reading and walking a catalog document.

import { asFields, asInteger, asRows, asText, type Fields } from "../json-readers";
import { freeSlug } from "../slugs";
import type { CatalogDocument, CatalogItem, CatalogSection, ExtrasGroup, ExtrasOption } from "./types";

/** Maps a list that may be absent, leaving it absent. */
function mapRows<T>(stored: unknown, read: (row: Fields) => T): T[] | undefined {
  return Array.isArray(stored) ? asRows(stored).map(read) : undefined;
}

/** A text may be given bare, in no language. */
const readText = (stored: unknown) => (typeof stored === "string" ? { en: stored } : stored);

function readComponent({ unit, perMilli, per }: Fields) {
  return { unit, perMilli: perMilli ?? (typeof per === "number" ? Math.round(per * 1000) : 1000) };
}

function readOption({ priceDeltaTetri, ...option }: Fields) {
  return {
    ...option,
    label: readText(option.label),
    priceDeltaMinor: option.priceDeltaMinor ?? asInteger(priceDeltaTetri),
    stockComponents: mapRows(option.stockComponents, readComponent),
  } as ExtrasOption;
}

function readGroup(group: Fields) {
  return {
    ...group,
    label: readText(group.label),
    options: asRows(group.options).map(readOption),
  } as ExtrasGroup;
}

function readItem({ priceTetri, ...item }: Fields) {
  return {
    ...item,
    name: readText(item.name),
    description: readText(item.description),
    priceMinor: item.priceMinor ?? priceTetri,
    modifications: mapRows(item.modifications, readGroup),
    stockComponents: mapRows(item.stockComponents, readComponent),
  } as CatalogItem;
}

function readSection(section: Fields): CatalogSection {
  return {
    ...section,
    title: readText(section.title),
    items: asRows(section.items).map(readItem),
    sections: asRows(section.sections).map(readSection),
  } as CatalogSection;
}

/** A stored or served document with its older keys brought up to date; nothing when it is no catalog. */
export function readCatalogDocument(stored: unknown): CatalogDocument | undefined {
  const { version, brands, optionGroups } = asFields(stored);
  if (!Array.isArray(brands)) return undefined;
  return {
    version: asText(version) ?? "",
    brands: asRows(brands).map((entry) => ({
      brand: String(entry.brand),
      sections: asRows(entry.sections).map(readSection),
    })),
    optionGroups: mapRows(optionGroups, readGroup),
  };
}

export function sectionsOfBrand(document: CatalogDocument | undefined, slug: string): CatalogSection[] {
  return document?.brands.find(({ brand }) => brand === slug)?.sections ?? [];
}

/** The sections and all that they hold, each before its children. */
export function allSections(sections: readonly CatalogSection[]): CatalogSection[] {
  return sections.flatMap((section) => [section, ...allSections(section.sections ?? [])]);
}

export function allItems(sections: readonly CatalogSection[]): CatalogItem[] {
  return allSections(sections).flatMap((section) => section.items);
}

export function itemCount(document: CatalogDocument): number {
  return allItems(document.brands.flatMap((brand) => brand.sections)).length;
}

/** A copy of the document in which every item has been through `change`. */
export function mapItems(
  document: CatalogDocument,
  change: (item: CatalogItem, brand: string) => CatalogItem,
): CatalogDocument {
  const mapSection = (section: CatalogSection, brand: string): CatalogSection => ({
    ...section,
    items: section.items.map((item) => change(item, brand)),
    sections: section.sections?.map((child) => mapSection(child, brand)),
  });
  const brands = document.brands.map((entry) => ({
    ...entry,
    sections: entry.sections.map((section) => mapSection(section, entry.brand)),
  }));
  return { ...document, brands };
}

/** A line names an option by its group's slug, so an own group gives way to a shared one of the same slug. */
function afterSharedGroups(shared: ExtrasGroup[], own: ExtrasGroup[]): ExtrasGroup[] {
  const taken = [...shared, ...own].map(({ slug }) => slug);
  const apart = (group: ExtrasGroup) =>
    shared.some(({ slug }) => slug === group.slug)
      ? { ...group, slug: freeSlug(group.slug, "group", taken) }
      : group;
  return [...shared, ...own.map(apart)];
}

/** The document as tills read it: each item carries its shared groups itself, before its own. */
export function expandSharedGroups({ optionGroups = [], ...document }: CatalogDocument): CatalogDocument {
  return mapItems(document, ({ optionGroupRefs = [], ...item }) => {
    const shared = optionGroupRefs.flatMap((slug) => optionGroups.find((group) => group.slug === slug) ?? []);
    if (shared.length === 0) return item;
    return { ...item, modifications: afterSharedGroups(shared, item.modifications ?? []) };
  });
}

/** The listed brands first, in that order and each with an entry, then any other that the document holds. */
export function inBrandOrder(document: CatalogDocument, slugs: readonly string[]): CatalogDocument {
  const listed = slugs.map((brand) => ({ brand, sections: sectionsOfBrand(document, brand) }));
  return {
    ...document,
    brands: [...listed, ...document.brands.filter(({ brand }) => !slugs.includes(brand))],
  };
}

/** The id under which the stock ledger counts an item. */
export function itemStockUnitId(brand: string, itemId: string): string {
  return `item:${brand}:${itemId}`;
}
