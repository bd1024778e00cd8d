// What a kiosk offers of the catalog: the same exclusions the master enforces, so that a guest is never offered
// what would be refused, grouped into the entries of the touch menu.

import type { CatalogBrand, CatalogItem, CatalogSection } from "@/domain/catalog/types";
import type { LocalizedText } from "@/domain/localized";
import { measureOf } from "@/domain/measures";
import type { KioskCollection, KioskConfig } from "@/native/bindings.gen";

const PACKAGING = new Set(["container", "cup", "deposit"]);

/** "brand/itemId" or "brand/sectionId": how the kiosk's settings name an item or a category. */
export const keyOf = (brand: string, id: string) => `${brand}/${id}`;

export interface MenuItem {
  key: string;
  brand: string;
  item: CatalogItem;
  /** The top-level section it is listed under, as "brand/sectionId". */
  category: string;
}

/** The items of one section, or of a nested one, that a guest sees. The top section's group has no title. */
export interface MenuGroup {
  id: string;
  title?: LocalizedText;
  items: MenuItem[];
}

export interface MenuEntry {
  /** "brand/sectionId" for a category, "collection:<id>" for a collection. */
  key: string;
  title: LocalizedText;
  /** The picture of the entry's first item that has one. */
  imageUrl?: string;
  groups: MenuGroup[];
  /** Items that are sold only at the counter: for age or by weight. */
  withheld: number;
}

export interface KioskMenu {
  entries: MenuEntry[];
  /** The venue's picks that are shown, at most 8. */
  featured: MenuItem[];
  /** Every item shown somewhere, by key. */
  shown: Map<string, MenuItem>;
  /** The collections that list an item, by the item's key. */
  collectionsOf: Map<string, string[]>;
}

type MenuRules = Pick<KioskConfig, "hidden" | "featured" | "collections" | "collectionsOnly">;

function isLeftOut(brand: string, item: CatalogItem, rules: MenuRules): boolean {
  return (
    item.active === false ||
    PACKAGING.has(item.packagingClass ?? "") ||
    rules.hidden.items.includes(keyOf(brand, item.id))
  );
}

/** Sold only at the counter, where someone can look at the guest or weigh the goods. */
function isWithheld(item: CatalogItem): boolean {
  return (item.minimumAge ?? 0) > 0 || measureOf(item) !== undefined;
}

function walkCategory(brand: string, top: CatalogSection, rules: MenuRules, shown: Map<string, MenuItem>) {
  const category = keyOf(brand, top.id);
  const groups: MenuGroup[] = [];
  let withheld = 0;
  const walk = (section: CatalogSection, isTop: boolean) => {
    if (rules.hidden.categories.includes(keyOf(brand, section.id))) return;
    const items: MenuItem[] = [];
    for (const item of section.items) {
      if (isLeftOut(brand, item, rules)) continue;
      if (isWithheld(item)) {
        withheld += 1;
        continue;
      }
      const entry = { key: keyOf(brand, item.id), brand, item, category };
      items.push(entry);
      shown.set(entry.key, entry);
    }
    if (items.length > 0) groups.push({ id: section.id, title: isTop ? undefined : section.title, items });
    for (const nested of section.sections ?? []) walk(nested, false);
  };
  walk(top, true);
  return { groups, withheld };
}

function collectionEntry(collection: KioskCollection, shown: Map<string, MenuItem>): MenuEntry | undefined {
  const items = collection.items.flatMap((key) => shown.get(key) ?? []);
  if (items.length === 0) return undefined;
  return {
    key: `collection:${collection.id}`,
    title: collection.title,
    imageUrl: items.find(({ item }) => item.imageUrl)?.item.imageUrl,
    groups: [{ id: collection.id, items }],
    withheld: 0,
  };
}

/** The touch menu of a catalog: the collections first, then the categories unless only collections show. */
export function buildMenu(brands: readonly CatalogBrand[], rules: MenuRules): KioskMenu {
  const shown = new Map<string, MenuItem>();
  const categories: MenuEntry[] = [];
  for (const { brand, sections } of brands) {
    for (const top of sections) {
      if (rules.hidden.categories.includes(keyOf(brand, top.id))) continue;
      const { groups, withheld } = walkCategory(brand, top, rules, shown);
      if (groups.length === 0 && withheld === 0) continue;
      const first = groups.flatMap(({ items }) => items).find(({ item }) => item.imageUrl);
      categories.push({
        key: keyOf(brand, top.id),
        title: top.title,
        imageUrl: first?.item.imageUrl,
        groups,
        withheld,
      });
    }
  }
  const collections = rules.collections.flatMap((collection) => collectionEntry(collection, shown) ?? []);
  const collectionsOf = new Map<string, string[]>();
  for (const collection of collections) {
    for (const { key } of collection.groups.flatMap(({ items }) => items)) {
      collectionsOf.set(key, [...(collectionsOf.get(key) ?? []), collection.key]);
    }
  }
  return {
    entries: rules.collectionsOnly ? collections : [...collections, ...categories],
    featured: rules.featured.slice(0, 8).flatMap((key) => shown.get(key) ?? []),
    shown,
    collectionsOf,
  };
}

export const itemsOf = (entry: MenuEntry) => entry.groups.flatMap(({ items }) => items);
