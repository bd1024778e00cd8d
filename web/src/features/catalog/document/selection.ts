// What the pane beside the tree shows.

import { sectionsOfBrand } from "@/domain/catalog/document";
import type { CatalogDocument } from "@/domain/catalog/types";
import { type ItemPlace, pathTo } from "./edits";

/** The item id of a product that has not been saved yet. */
export const NEW_ITEM = "__new__";

/** Nothing, a brand, a category of it, or an item in that. */
export type CatalogSelection = Partial<ItemPlace>;

export function isSameSelection(first: CatalogSelection, second: CatalogSelection): boolean {
  return (
    first.brand === second.brand && first.sectionId === second.sectionId && first.itemId === second.itemId
  );
}

/** The selection or, where that is gone, the nearest thing above it that the document still has. */
export function validSelection(document: CatalogDocument, selection: CatalogSelection): CatalogSelection {
  const { brand, sectionId = "", itemId } = selection;
  if (brand === undefined || !document.brands.some((entry) => entry.brand === brand)) return {};
  const section = pathTo(sectionsOfBrand(document, brand), sectionId).at(-1);
  if (!section) return { brand };
  const hasItem = itemId === NEW_ITEM || section.items.some(({ id }) => id === itemId);
  return hasItem ? selection : { brand, sectionId };
}
