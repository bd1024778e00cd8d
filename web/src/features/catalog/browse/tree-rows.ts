// The catalog's tree as the flat list of its visible rows, so that only those in view need be drawn.

import type { CatalogEntry } from "@/domain/catalog/published";
import type { CatalogBrand, CatalogSection } from "@/domain/catalog/types";
import type { CatalogSelection } from "../document/selection";

export type TreeRow = { key: string; depth: number } & (
  | { kind: "branch"; brand: string; section?: CatalogSection; holds: CatalogSection[]; open: boolean }
  | { kind: "item"; entry: CatalogEntry }
  | { kind: "empty" }
  /** The buttons that add to a category, to a brand or, with neither, to the venue. */
  | { kind: "add"; brand?: string; sectionId?: string }
);

export const keyOf = ({ brand, sectionId, itemId }: CatalogSelection) =>
  [brand, sectionId, itemId].join("\n");

export function treeRows(brands: CatalogBrand[], opened: ReadonlySet<string>, editable: boolean): TreeRow[] {
  function addRow(depth: number, place: CatalogSelection): TreeRow[] {
    return editable ? [{ kind: "add", key: `add ${keyOf(place)}`, depth, ...place }] : [];
  }

  function sectionRows(brand: string, section: CatalogSection, depth: number): TreeRow[] {
    const place = { brand, sectionId: section.id };
    const key = keyOf(place);
    const own: TreeRow = {
      kind: "branch",
      key,
      depth,
      brand,
      section,
      holds: [section],
      open: opened.has(key),
    };
    if (!own.open) return [own];

    const inside = [
      ...(section.sections ?? []).flatMap((child) => sectionRows(brand, child, depth + 1)),
      ...section.items.map(
        (item): TreeRow => ({
          kind: "item",
          key: keyOf({ ...place, itemId: item.id }),
          depth: depth + 1,
          entry: { brand, section, item },
        }),
      ),
    ];
    if (inside.length === 0) inside.push({ kind: "empty", key: `empty ${key}`, depth: depth + 1 });
    return [own, ...inside, ...addRow(depth + 1, place)];
  }

  function brandRows({ brand, sections }: CatalogBrand): TreeRow[] {
    const key = keyOf({ brand });
    const own: TreeRow = { kind: "branch", key, depth: 0, brand, holds: sections, open: opened.has(key) };
    if (!own.open) return [own];
    return [own, ...sections.flatMap((section) => sectionRows(brand, section, 1)), ...addRow(1, { brand })];
  }

  return [...brands.flatMap(brandRows), ...addRow(0, {})];
}
