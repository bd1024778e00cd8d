// A platform's catalog copied once into the venue's own: its items under their skus, its categories as
// sections, its option groups as extras, and what could not come along counted.

import anyAscii from "any-ascii";
import { barcodeProblem } from "@/domain/catalog/barcodes";
import type { CatalogItem, CatalogSection, ExtrasGroup } from "@/domain/catalog/types";
import type { LocalizedText } from "@/domain/localized";
import { freeSlug as asciiSlug } from "@/domain/slugs";
import { categoryNamed, type PlatformCategory, type PlatformItem } from "./platform-catalog";

export interface CopyOptions {
  /** The venue's base language, "en" of "en-US". */
  baseLanguage: string;
  /** The platform's markup to take off the prices, 1 to 99; none keeps them. */
  markupPercent?: number;
  otherSectionTitle: string;
}

export interface CopyCounts {
  items: number;
  sections: number;
  subsections: number;
  withOptions: number;
  photos: number;
  noSku: number;
  repeatedSku: number;
  badGtin: number;
  repeatedBarcode: number;
  withFees: number;
}

export interface CatalogCopy {
  sections: CatalogSection[];
  counts: CopyCounts;
}

/** An id from a name in any script: "Сырники" is "syrniki". */
const freeSlug = (name: string, fallback: string, taken: Iterable<string>) =>
  asciiSlug(anyAscii(name), fallback, taken);

export const baseTag = (tag: string) => tag.split(/[-_]/)[0]?.toLowerCase() ?? tag.toLowerCase();

/** Each localized text under its base tag, the first per tag kept, then the plain text where the base is free. */
function languageMap(
  plain: string | undefined,
  localized: Record<string, string> | undefined,
  base: string,
): LocalizedText {
  const map: Record<string, string> = {};
  for (const [tag, text] of Object.entries(localized ?? {})) {
    const key = baseTag(tag);
    if (text.trim() !== "" && map[key] === undefined) map[key] = text;
  }
  if (plain && plain.trim() !== "" && map[base] === undefined) map[base] = plain;
  return map;
}

/** The price without the platform's markup: round(price × 100 ÷ (100 + markup)). */
export const withoutMarkup = (price: number, markup: number | undefined) =>
  markup ? Math.round((price * 100) / (100 + markup)) : price;

/** A markup as staff type it: blank, or a whole number from 1 to 99 of at most two digits. */
export function readMarkup(text: string): { ok: true; value?: number } | { ok: false } {
  const trimmed = text.trim();
  if (trimmed === "") return { ok: true };
  if (!/^\d{1,2}$/.test(trimmed)) return { ok: false };
  const value = Number(trimmed);
  return value >= 1 && value <= 99 ? { ok: true, value } : { ok: false };
}

const SPICE: Record<string, number> = { spicy_mild: 1, spicy: 2, spicy_medium: 2, spicy_hot: 3 };

function labelFields(labels: readonly string[]): Pick<CatalogItem, "spiceLevel" | "tags"> {
  const spice = Math.max(0, ...labels.map((label) => SPICE[label] ?? 0));
  const tags = [...new Set(labels.filter((label) => SPICE[label] === undefined))];
  return { ...(spice > 0 && { spiceLevel: spice }), ...(tags.length > 0 && { tags }) };
}

function modificationsOf(item: PlatformItem, options: CopyOptions): ExtrasGroup[] {
  const groupSlugs = new Set<string>();
  return item.optionGroups
    .filter((group) => group.options.length > 0)
    .map((group) => {
      const slug = freeSlug(group.name, "group", groupSlugs);
      groupSlugs.add(slug);
      const optionSlugs = new Set<string>();
      return {
        slug,
        label: languageMap(group.name, group.nameLocalized, options.baseLanguage),
        type: group.max === 1 ? "choose-one" : "choose-any",
        ...((group.min ?? 0) >= 1 && { required: true }),
        options: group.options.map((option) => {
          const optionSlug = freeSlug(option.sku || option.name, "option", optionSlugs);
          optionSlugs.add(optionSlug);
          const delta = withoutMarkup(option.price, options.markupPercent);
          return {
            slug: optionSlug,
            label: languageMap(option.name, option.nameLocalized, options.baseLanguage),
            ...(delta !== 0 && { priceDeltaMinor: delta }),
          };
        }),
      } satisfies ExtrasGroup;
    });
}

const isWebPicture = (url: string) => /^https?:\/\//i.test(url);

/** Builds the brand's sections from the platform's catalog and its categories. */
export function copyCatalog(
  items: readonly PlatformItem[],
  categories: readonly PlatformCategory[],
  options: CopyOptions,
): CatalogCopy {
  const counts: CopyCounts = {
    items: 0,
    sections: 0,
    subsections: 0,
    withOptions: 0,
    photos: 0,
    noSku: 0,
    repeatedSku: 0,
    badGtin: 0,
    repeatedBarcode: 0,
    withFees: 0,
  };
  const byId = new Map(categories.map((category) => [category.id, category]));
  const depthOf = (category: PlatformCategory): PlatformCategory[] => {
    const chain = [category];
    let parent = category.parentId ? byId.get(category.parentId) : undefined;
    while (parent && !chain.includes(parent)) {
      chain.unshift(parent);
      parent = parent.parentId ? byId.get(parent.parentId) : undefined;
    }
    return chain;
  };
  const sections = new Map<string, { section: CatalogSection; subsections: Map<string, CatalogSection> }>();
  const sectionIds = new Set<string>();
  const sectionFor = (name: string, localized?: Record<string, string>) => {
    let entry = sections.get(name);
    if (!entry) {
      const id = freeSlug(name, "section", sectionIds);
      sectionIds.add(id);
      entry = {
        section: { id, title: languageMap(name, localized, options.baseLanguage), items: [] },
        subsections: new Map(),
      };
      sections.set(name, entry);
    }
    return entry;
  };
  const placeOf = (item: PlatformItem): CatalogSection | undefined => {
    const [first] = item.categories;
    if (!first) return undefined;
    const known = categoryNamed(categories, first);
    if (!known) return sectionFor(first.name, first.nameLocalized).section;
    const [top, second] = depthOf(known);
    const entry = sectionFor((top ?? known).name, (top ?? known).nameLocalized);
    if (!second) return entry.section;
    let sub = entry.subsections.get(second.name);
    if (!sub) {
      const id = freeSlug(second.name, "section", sectionIds);
      sectionIds.add(id);
      sub = { id, title: languageMap(second.name, second.nameLocalized, options.baseLanguage), items: [] };
      entry.subsections.set(second.name, sub);
    }
    return sub;
  };

  // Sections in the order of the platform's tree: each top category first.
  for (const category of categories)
    if (!category.parentId || !byId.has(category.parentId)) sectionFor(category.name, category.nameLocalized);

  const skus = new Set<string>();
  const barcodes = new Set<string>();
  const other: CatalogItem[] = [];
  for (const item of items) {
    if (item.sku === "") {
      counts.noSku += 1;
      continue;
    }
    if (skus.has(item.sku)) {
      counts.repeatedSku += 1;
      continue;
    }
    skus.add(item.sku);
    const kept: string[] = [];
    for (const raw of item.barcodes) {
      const code = raw.trim();
      if (code === "") continue;
      if (barcodeProblem({ code, kind: "gtin" })) counts.badGtin += 1;
      else if (barcodes.has(code)) counts.repeatedBarcode += 1;
      else {
        barcodes.add(code);
        kept.push(code);
      }
    }
    if (item.fees.length > 0) counts.withFees += 1;
    const name = languageMap(item.name, item.nameLocalized, options.baseLanguage);
    const description = languageMap(item.description, item.descriptionLocalized, options.baseLanguage);
    const picture = item.images.find(isWebPicture);
    const modifications = modificationsOf(item, options);
    if (picture) counts.photos += 1;
    if (modifications.length > 0) counts.withOptions += 1;
    const copied: CatalogItem = {
      id: item.sku,
      name: Object.keys(name).length > 0 ? name : { [options.baseLanguage]: item.sku },
      priceMinor: withoutMarkup(item.price, options.markupPercent),
      ...(Object.keys(description).length > 0 && { description }),
      ...(picture && { imageUrl: picture }),
      ...labelFields(item.labels),
      ...(item.promotionPercent !== undefined &&
        item.promotionPercent > 0 && { promotionPercent: item.promotionPercent }),
      ...(item.noDiscounts && { noDiscounts: true }),
      ...(kept.length > 0 && { barcodes: kept }),
      ...(modifications.length > 0 && { modifications }),
    };
    const place = placeOf(item);
    if (place) place.items.push(copied);
    else other.push(copied);
    counts.items += 1;
  }

  const built: CatalogSection[] = [];
  for (const { section, subsections } of sections.values()) {
    const subs = [...subsections.values()].filter((sub) => sub.items.length > 0);
    if (section.items.length === 0 && subs.length === 0) continue;
    built.push({ ...section, ...(subs.length > 0 && { sections: subs }) });
    counts.sections += 1;
    counts.subsections += subs.length;
  }
  if (other.length > 0) {
    const id = freeSlug(options.otherSectionTitle, "other", sectionIds);
    built.push({ id, title: { [options.baseLanguage]: options.otherSectionTitle }, items: other });
    counts.sections += 1;
  }
  return { sections: built, counts };
}
