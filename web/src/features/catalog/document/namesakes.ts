// Two items of one brand with the same name cannot be told apart on the till, the ticket or the receipt.

import { allSections, sectionsOfBrand } from "@/domain/catalog/document";
import type { CatalogDocument, CatalogItem, CatalogSection } from "@/domain/catalog/types";
import { type LocalizedText, lookupTranslation } from "@/domain/localized";

const sameText = (text: string | undefined) =>
  text?.trim().replace(/\s+/g, " ").toLocaleLowerCase() || undefined;

/** Whether the two names say the same in a language that both have. */
function isSameName(first: LocalizedText, second: LocalizedText): boolean {
  return Object.entries(first).some(([tag, text]) => {
    const name = sameText(text);
    return name !== undefined && sameText(lookupTranslation(second, tag)) === name;
  });
}

/** Another item of the brand with the same name as `item`, and the section that holds it. */
export function namesakeOf(
  document: CatalogDocument,
  brand: string,
  item: Pick<CatalogItem, "id" | "name">,
): { item: CatalogItem; section: CatalogSection } | undefined {
  for (const section of allSections(sectionsOfBrand(document, brand))) {
    const other = section.items.find(({ id, name }) => id !== item.id && isSameName(item.name, name));
    if (other) return { item: other, section };
  }
  return undefined;
}
