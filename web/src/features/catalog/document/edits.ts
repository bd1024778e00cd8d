// Changes to the tree of a catalog document. Each answers a new document.

import { allSections, sectionsOfBrand } from "@/domain/catalog/document";
import type { CatalogDocument, CatalogItem, CatalogSection } from "@/domain/catalog/types";
import { moveBy } from "@/domain/lists";
import type { LocalizedText } from "@/domain/localized";
import { freeSlug } from "@/domain/slugs";

export interface SectionPlace {
  brand: string;
  sectionId: string;
}

export interface ItemPlace extends SectionPlace {
  itemId: string;
}

type Change<T> = (value: T) => T;

/** The sections from the top of the tree down to this one; empty when there is none. */
export function pathTo(sections: readonly CatalogSection[], sectionId: string): CatalogSection[] {
  for (const section of sections) {
    if (section.id === sectionId) return [section];
    const below = pathTo(section.sections ?? [], sectionId);
    if (below.length > 0) return [section, ...below];
  }
  return [];
}

function changeBrand(document: CatalogDocument, brand: string, change: Change<CatalogSection[]>) {
  const brands = document.brands.map((entry) =>
    entry.brand === brand ? { ...entry, sections: change(entry.sections) } : entry,
  );
  return { ...document, brands };
}

/** Applies `change` to every list of sibling sections in the brand. */
function changeSiblings(document: CatalogDocument, brand: string, change: Change<CatalogSection[]>) {
  const walk: Change<CatalogSection[]> = (sections) =>
    change(sections.map((each) => (each.sections ? { ...each, sections: walk(each.sections) } : each)));
  return changeBrand(document, brand, walk);
}

function changeSection(document: CatalogDocument, place: SectionPlace, change: Change<CatalogSection>) {
  return changeSiblings(document, place.brand, (siblings) =>
    siblings.map((section) => (section.id === place.sectionId ? change(section) : section)),
  );
}

function changeItems(document: CatalogDocument, place: SectionPlace, change: Change<CatalogItem[]>) {
  return changeSection(document, place, (section) => ({ ...section, items: change(section.items) }));
}

const indexOf = (entries: { id: string }[], id: string) => entries.findIndex((entry) => entry.id === id);

export function addSection(
  document: CatalogDocument,
  brand: string,
  title: LocalizedText,
  parentId?: string,
) {
  const taken = allSections(sectionsOfBrand(document, brand)).map(({ id }) => id);
  const section = { id: freeSlug("section", "section", taken), title, items: [] };
  const append = (siblings: CatalogSection[] = []) => [...siblings, section];
  return {
    sectionId: section.id,
    document:
      parentId === undefined
        ? changeBrand(document, brand, append)
        : changeSection(document, { brand, sectionId: parentId }, (parent) => ({
            ...parent,
            sections: append(parent.sections),
          })),
  };
}

export function renameSection(document: CatalogDocument, place: SectionPlace, title: LocalizedText) {
  return changeSection(document, place, (section) => ({ ...section, title }));
}

export function moveSection(document: CatalogDocument, { brand, sectionId }: SectionPlace, step: number) {
  return changeSiblings(document, brand, (siblings) => moveBy(siblings, indexOf(siblings, sectionId), step));
}

export function removeSection(document: CatalogDocument, { brand, sectionId }: SectionPlace) {
  return changeSiblings(document, brand, (siblings) => siblings.filter(({ id }) => id !== sectionId));
}

/** Replaces the section's item of the same id, or appends it. */
export function putItem(document: CatalogDocument, place: SectionPlace, item: CatalogItem) {
  return changeItems(document, place, (items) => {
    const index = indexOf(items, item.id);
    return index < 0 ? [...items, item] : items.with(index, item);
  });
}

export function moveItem(document: CatalogDocument, place: ItemPlace, step: number) {
  return changeItems(document, place, (items) => moveBy(items, indexOf(items, place.itemId), step));
}

export function removeItem(document: CatalogDocument, place: ItemPlace) {
  return changeItems(document, place, (items) => items.filter(({ id }) => id !== place.itemId));
}

export function refileItem(
  document: CatalogDocument,
  from: SectionPlace,
  item: CatalogItem,
  sectionId: string,
) {
  return putItem(removeItem(document, { ...from, itemId: item.id }), { brand: from.brand, sectionId }, item);
}
