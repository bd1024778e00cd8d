// The platform catalog as the screen lays it out: filtered, cut into pages of 50, and grouped by category in
// the tree's order.

import type { PlatformCategory, PlatformItem } from "@/services/order-bridge/platform-catalog";
import { categoryNamed, matchesSearch } from "@/services/order-bridge/platform-catalog";

export const PAGE_ITEMS = 50;

export interface CatalogFilter {
  query: string;
  category: string;
  availability: "all" | "available" | "unavailable";
  /** "" for the names as the platform sent them. */
  language: string;
}

export const NO_FILTER: CatalogFilter = { query: "", category: "", availability: "all", language: "" };

const nameIn = (names: { name: string; nameLocalized?: Record<string, string> }, language: string) =>
  (language && names.nameLocalized?.[language]) || names.name;

export function filterItems(items: readonly PlatformItem[], filter: CatalogFilter): PlatformItem[] {
  return items.filter(
    (item) =>
      matchesSearch(item, filter.query) &&
      (filter.category === "" || item.categories.some((category) => category.name === filter.category)) &&
      (filter.availability === "all" || item.available === (filter.availability === "available")),
  );
}

export interface ItemGroup {
  key: string;
  label: string;
  inactive: boolean;
  items: PlatformItem[];
}

/** Each top category followed by its children, then any others. */
function treeOrder(categories: readonly PlatformCategory[]): PlatformCategory[] {
  const ids = new Set(categories.map((category) => category.id));
  const tops = categories.filter((category) => !category.parentId || !ids.has(category.parentId));
  const ordered: PlatformCategory[] = [];
  for (const top of tops) {
    ordered.push(top);
    ordered.push(...categories.filter((category) => category.parentId === top.id));
  }
  return [...ordered, ...categories.filter((category) => !ordered.includes(category))];
}

/**
 * Groups a page: each item in its first category, found by name or any localized name; an unknown category
 * gets its own group, and items without one go last, under `noCategory`. Empty groups are left out.
 */
export function groupItems(
  items: readonly PlatformItem[],
  categories: readonly PlatformCategory[],
  language: string,
  noCategory: string,
): ItemGroup[] {
  const ordered = treeOrder(categories);
  const byId = new Map(categories.map((category) => [category.id, category]));
  const groups = new Map<string, ItemGroup>();
  for (const category of ordered) {
    const parent = category.parentId ? byId.get(category.parentId) : undefined;
    const label = parent
      ? `${nameIn(parent, language)} › ${nameIn(category, language)}`
      : nameIn(category, language);
    groups.set(`id:${category.id}`, {
      key: `id:${category.id}`,
      label,
      inactive: category.active === false,
      items: [],
    });
  }
  const loose: ItemGroup = { key: "none", label: noCategory, inactive: false, items: [] };
  for (const item of items) {
    const [first] = item.categories;
    if (!first) {
      loose.items.push(item);
      continue;
    }
    const known = categoryNamed(ordered, first);
    const key = known ? `id:${known.id}` : `name:${first.name}`;
    const group = groups.get(key) ?? { key, label: nameIn(first, language), inactive: false, items: [] };
    group.items.push(item);
    groups.set(key, group);
  }
  return [...groups.values(), loose].filter((group) => group.items.length > 0);
}

/** The languages present in the catalog's localized names. */
export function catalogLanguages(items: readonly PlatformItem[]): string[] {
  return [...new Set(items.flatMap((item) => Object.keys(item.nameLocalized)))].sort();
}
