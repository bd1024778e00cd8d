// The terminal's menu of a brand as a listing's platform is sent it: the items of a publish, their
// fingerprint, and the drift between the menu now and what was last published.

import type { IntakeMenuFingerprint, IntakePublishedItem, IntakePublishRecord } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";
import { allItems } from "../catalog/document";
import { labelsOf } from "../catalog/platform-labels";
import type { CatalogItem, CatalogSection } from "../catalog/types";
import type { LocalizedText } from "../localized";
import { listedOptionDelta, listedPrice, ownPrice, type PriceList } from "../pricing/price-lists";
import { documentSetting } from "../settings";
import type { WeeklyRange } from "../venue/opening-hours";

const REGIONAL: Record<string, string> = {
  en: "en-US",
  ka: "ka-GE",
  ar: "ar-AE",
  pl: "pl-PL",
  es: "es-ES",
  fr: "fr-FR",
  de: "de-DE",
  sv: "sv-SE",
  el: "el-GR",
  et: "et-EE",
  fi: "fi-FI",
  pt: "pt-PT",
  nl: "nl-NL",
  it: "it-IT",
  cs: "cs-CZ",
  hr: "hr-HR",
  sl: "sl-SI",
  sk: "sk-SK",
  ro: "ro-RO",
  uk: "uk-UA",
  ru: "ru-RU",
  no: "nb-NO",
  he: "he-IL",
  da: "da-DK",
  id: "id-ID",
  sw: "sw-TZ",
  hy: "hy-AM",
  mk: "mk-MK",
  ms: "ms-MY",
  vi: "vi-VN",
};

/** A language tag as the platforms take it: "en" is "en-US"; other tags stay as they are. */
export const regionalLocale = (tag: string) => REGIONAL[tag] ?? tag;

export interface PublishFee {
  id: string;
  sku: string;
  name: string;
  nameLocalized?: Record<string, string>;
  class: "container" | "cup" | "deposit";
  amountMinor: number;
  multiplier?: number;
}

export interface PublishItem {
  sku: string;
  name: string;
  basePrice: number;
  currency: string;
  available: boolean;
  categoryPath: string[];
  posRef: { variantId: string };
  gtin?: string;
  nameLocalized?: Record<string, string>;
  description?: string;
  descriptionLocalized?: Record<string, string>;
  imageUrl?: string;
  modifierGroups?: {
    id: string;
    name: string;
    nameLocalized?: Record<string, string>;
    min: number;
    max: number;
    options: { sku: string; name: string; nameLocalized?: Record<string, string>; price: number }[];
  }[];
  sellingUnit?: "g" | "kg" | "ml" | "l";
  stockQuantity?: number;
  stockUnit?: string;
  labels: string[];
  sellingHours?: WeeklyRange[];
  promotionPercent?: number;
  noDiscounts?: boolean;
  taxRatePercent?: number;
  fees?: PublishFee[];
}

export interface PublishContext {
  brand: string;
  sections: readonly CatalogSection[];
  venueCurrency: string;
  /** The listing's bound price list, when it has one that still exists. */
  priceList?: PriceList;
  /** Tax rate id → basis points; `defaultRateBp` for an item without its own. */
  taxRatesBp: Readonly<Record<string, number>>;
  defaultRateBp: number;
  packagingOn: boolean;
  /** Free stock in thousandths by item id, for the items ever counted. */
  stockMilli?: ReadonlyMap<string, number>;
  /** Labels the listing is not sent. */
  labelsOff?: readonly string[];
}

const WEIGHED = new Set(["g", "kg", "ml", "l"]);

/** The texts of a language map, under regional tags, empty ones dropped. */
function regional(text: LocalizedText | undefined): Record<string, string> {
  const map: Record<string, string> = {};
  for (const [tag, value] of Object.entries(text ?? {})) {
    if (typeof value === "string" && value.trim() !== "") map[regionalLocale(tag)] ??= value;
  }
  return map;
}

/** The English text, else the first that is not empty. */
function mainText(text: LocalizedText | undefined): string | undefined {
  const map = regional(text);
  return map["en-US"] ?? Object.values(map)[0];
}

const firstGtin = (item: CatalogItem) => {
  for (const barcode of item.barcodes ?? []) {
    if (typeof barcode === "string") return barcode;
    if (barcode.kind === undefined || barcode.kind === "gtin") return barcode.code;
  }
  return undefined;
};

function sectionOf(sections: readonly CatalogSection[], id: string): string | undefined {
  for (const section of sections) {
    if (section.items.some((item) => item.id === id)) return mainText(section.title);
    const inner = sectionOf(section.sections ?? [], id);
    if (inner !== undefined) return inner;
  }
  return undefined;
}

function stockOf(item: CatalogItem, stockMilli: ReadonlyMap<string, number> | undefined) {
  const free = stockMilli?.get(item.id);
  if (free === undefined) return {};
  const unit = item.soldBy ?? "";
  const milli = Math.max(0, free);
  if (unit === "kg" || unit === "l") return { stockQuantity: milli, stockUnit: unit === "kg" ? "g" : "ml" };
  if (unit === "g" || unit === "ml") return { stockQuantity: Math.floor(milli / 1000), stockUnit: unit };
  return { stockQuantity: Math.floor(milli / 1000) };
}

/** Each rate's basis points as a delivery is taxed: its take-away rate where it has one. */
export const deliveryRatesBp = (rates: readonly { id: string; bp: number; toGoBp?: number }[] | undefined) =>
  Object.fromEntries((rates ?? []).map((rate) => [rate.id, rate.toGoBp ?? rate.bp]));

/** One publish item per active item of the brand, by the listing's price list, VAT, packaging and labels. */
export function publishItems(context: PublishContext): PublishItem[] {
  const items = allItems(context.sections);
  const byId = new Map(items.map((item) => [item.id, item]));
  const list = context.priceList;
  // A list that names the venue's own money is no list in another currency.
  const foreignList =
    list?.currency !== undefined && list.currency.toUpperCase() !== context.venueCurrency.toUpperCase();
  const isPackaging = (item: CatalogItem) => item.packagingClass !== undefined;
  return items.flatMap((item): PublishItem[] => {
    if (item.active === false) return [];
    if (context.packagingOn && isPackaging(item)) return [];
    if (foreignList && ownPrice(list, item.id) === undefined) return [];
    const names = regional(item.name);
    const descriptions = regional(item.description);
    const unit =
      item.soldBy && WEIGHED.has(item.soldBy) ? (item.soldBy as PublishItem["sellingUnit"]) : undefined;
    const rateBp = (item.taxRate ? context.taxRatesBp[item.taxRate] : undefined) ?? context.defaultRateBp;
    const fees = context.packagingOn
      ? (item.packagingItems ?? []).flatMap(({ itemId, qty }): PublishFee[] => {
          const packaging = byId.get(itemId);
          if (!packaging?.packagingClass) return [];
          const multiplier = Math.max(1, qty ?? 1);
          return [
            {
              id: packaging.id,
              sku: packaging.id,
              name: mainText(packaging.name) ?? packaging.id,
              ...(Object.keys(regional(packaging.name)).length > 0 && {
                nameLocalized: regional(packaging.name),
              }),
              class: packaging.packagingClass,
              amountMinor: packaging.priceMinor,
              ...(multiplier > 1 && { multiplier }),
            },
          ];
        })
      : [];
    const groups = (item.modifications ?? []).map((group) => {
      const chooseOne = group.type === "choose-one";
      return {
        id: group.slug,
        name: mainText(group.label) ?? group.slug,
        ...(Object.keys(regional(group.label)).length > 0 && { nameLocalized: regional(group.label) }),
        min: chooseOne && group.required ? 1 : 0,
        max: chooseOne ? 1 : group.options.length,
        options: group.options.map((option) => ({
          sku: option.slug,
          name: mainText(option.label) ?? option.slug,
          ...(Object.keys(regional(option.label)).length > 0 && { nameLocalized: regional(option.label) }),
          price: listedOptionDelta(list, item.id, option.priceDeltaMinor ?? 0),
        })),
      };
    });
    const labels = labelsOf(item).filter((label) => !context.labelsOff?.includes(label));
    const gtin = firstGtin(item);
    const description = mainText(item.description);
    return [
      {
        sku: item.id,
        name: mainText(item.name) ?? item.id,
        basePrice: listedPrice(list, item.id, item.priceMinor),
        currency: (foreignList ? list?.currency : undefined) ?? context.venueCurrency,
        available: item.inStock !== false,
        categoryPath: [sectionOf(context.sections, item.id) ?? ""],
        posRef: { variantId: item.id },
        ...(gtin && { gtin }),
        ...(Object.keys(names).length > 0 && { nameLocalized: names }),
        ...(description && { description }),
        ...(Object.keys(descriptions).length > 0 && { descriptionLocalized: descriptions }),
        ...(item.imageUrl && { imageUrl: item.imageUrl }),
        ...(groups.length > 0 && { modifierGroups: groups }),
        ...(unit && { sellingUnit: unit }),
        ...stockOf(item, context.stockMilli),
        labels,
        ...(item.sellingHours && item.sellingHours.length > 0 && { sellingHours: item.sellingHours }),
        ...(item.promotionPercent !== undefined && { promotionPercent: item.promotionPercent }),
        ...(item.noDiscounts && { noDiscounts: true }),
        taxRatePercent: rateBp / 100,
        ...(fees.length > 0 && { fees }),
      },
    ];
  });
}

/** The 53-bit string hash cyrb53, in base 36. */
export function cyrb53(text: string, seed = 0): string {
  let h1 = 0xdeadbeef ^ seed;
  let h2 = 0x41c6ce57 ^ seed;
  for (let index = 0; index < text.length; index += 1) {
    const code = text.charCodeAt(index);
    h1 = Math.imul(h1 ^ code, 2654435761);
    h2 = Math.imul(h2 ^ code, 1597334677);
  }
  h1 = Math.imul(h1 ^ (h1 >>> 16), 2246822507);
  h1 ^= Math.imul(h2 ^ (h2 >>> 13), 3266489909);
  h2 = Math.imul(h2 ^ (h2 >>> 16), 2246822507);
  h2 ^= Math.imul(h1 ^ (h1 >>> 13), 3266489909);
  return (4294967296 * (2097151 & h2) + (h1 >>> 0)).toString(36);
}

/** JSON with object keys sorted and absent values left out; an absent value on its own is "u". */
export function canonical(value: unknown): string {
  if (value === undefined) return "u";
  const write = (each: unknown): unknown => {
    if (Array.isArray(each)) return each.map((inner) => (inner === undefined ? null : write(inner)));
    if (each !== null && typeof each === "object") {
      const sorted: Record<string, unknown> = {};
      for (const key of Object.keys(each).sort()) {
        const inner = (each as Record<string, unknown>)[key];
        if (inner !== undefined) sorted[key] = write(inner);
      }
      return sorted;
    }
    return each;
  };
  return JSON.stringify(write(value));
}

export const FINGERPRINT_GROUPS = [
  "text",
  "price",
  "options",
  "badges",
  "promotion",
  "hours",
  "fees",
  "category",
  "photo",
] as const;
export type FingerprintGroup = (typeof FINGERPRINT_GROUPS)[number];

export interface Fingerprint {
  items: Record<string, Record<FingerprintGroup, string>>;
  layout: string;
}

const hash = (value: unknown) => cyrb53(canonical(value));

export function fingerprintOf(items: readonly PublishItem[]): Fingerprint {
  const fingerprints: Fingerprint["items"] = {};
  for (const item of items) {
    fingerprints[item.sku] = {
      text: hash({
        name: item.name,
        nameLocalized: item.nameLocalized,
        description: item.description,
        descriptionLocalized: item.descriptionLocalized,
      }),
      price: hash({ basePrice: item.basePrice, currency: item.currency, sellingUnit: item.sellingUnit }),
      options: hash(item.modifierGroups),
      badges: hash(item.labels),
      promotion: hash({ promotionPercent: item.promotionPercent, noDiscounts: item.noDiscounts }),
      hours: hash(item.sellingHours),
      fees: hash(item.fees),
      category: hash(item.categoryPath),
      photo: hash(item.imageUrl),
    };
  }
  return { items: fingerprints, layout: hash(items.map((item) => [item.categoryPath, item.sku])) };
}

export interface Drift {
  added: string[];
  removed: string[];
  /** Per sku, the groups whose hash differs. */
  changed: Record<string, FingerprintGroup[]>;
  reordered: boolean;
}

export function driftBetween(
  now: Fingerprint,
  then: Fingerprint,
  refused: readonly string[] = [],
  order: readonly string[] = Object.keys(now.items),
  thenOrder: readonly string[] = Object.keys(then.items),
): Drift {
  const added = Object.keys(now.items).filter((sku) => !then.items[sku] && !refused.includes(sku));
  const removed = Object.keys(then.items).filter((sku) => !now.items[sku]);
  const changed: Drift["changed"] = {};
  for (const [sku, groups] of Object.entries(now.items)) {
    const old = then.items[sku];
    if (!old) continue;
    const differ = FINGERPRINT_GROUPS.filter((group) => groups[group] !== old[group]);
    if (differ.length > 0) changed[sku] = differ;
  }
  const common = order.filter((sku) => then.items[sku]);
  const commonThen = thenOrder.filter((sku) => now.items[sku]);
  const reordered = now.layout !== then.layout && common.join("\u0000") !== commonThen.join("\u0000");
  return { added, removed, changed, reordered };
}

export const hasDrift = (drift: Drift) =>
  drift.added.length > 0 ||
  drift.removed.length > 0 ||
  Object.keys(drift.changed).length > 0 ||
  drift.reordered;

/** How many items differ from the last publish. */
export const driftCount = (drift: Drift) =>
  drift.added.length + drift.removed.length + Object.keys(drift.changed).length;

export interface PublishRecord {
  at: string;
  /** What was sent of each item, by sku. */
  items: Record<string, IntakePublishedItem>;
  fingerprint?: Fingerprint;
  refused?: string[];
}

function readFingerprint({ items, layout }: IntakeMenuFingerprint): Fingerprint | undefined {
  if (typeof layout !== "string" || !items) return undefined;
  const kept: Fingerprint["items"] = {};
  for (const [sku, groups] of Object.entries(items)) {
    if (FINGERPRINT_GROUPS.every((group) => typeof groups[group] === "string"))
      kept[sku] = groups as Record<FingerprintGroup, string>;
  }
  return { items: kept, layout };
}

/** `intake.lastPublished` by slash key; an entry without a time `at` or its `items` is dropped. */
export function readLastPublished(
  stored: Readonly<Record<string, IntakePublishRecord>>,
): Record<string, PublishRecord> {
  const records: Record<string, PublishRecord> = {};
  for (const [key, { at, items, fingerprint, refused }] of Object.entries(stored)) {
    if (!at?.trim() || !items) continue;
    const read = fingerprint && readFingerprint(fingerprint);
    records[key] = {
      at,
      items,
      ...(read && { fingerprint: read }),
      ...(refused && refused.length > 0 && { refused }),
    };
  }
  return records;
}

export const lastPublished = documentSetting(venueSettings.intakeLastPublished, readLastPublished);

/** A listing whose menu changed since it was last published. */
export interface ListingDrift {
  bridgeVenueId: string;
  platform: string;
  brand: string;
  at: string;
  drift: Drift;
}

/**
 * The listings whose publish record no longer matches the menu: each record's listing judged by its venue's
 * fallback brand, else its first; records of venues no longer mapped are skipped.
 */
export function listingDrifts(
  records: Readonly<Record<string, PublishRecord>>,
  venueMap: readonly { bridgeVenueId: string; brands: string[]; fallbackBrand: string }[],
  itemsOf: (brand: string, listingKey: string) => PublishItem[],
): ListingDrift[] {
  return Object.entries(records).flatMap(([slash, record]): ListingDrift[] => {
    const cut = slash.lastIndexOf("/");
    const bridgeVenueId = slash.slice(0, cut);
    const platform = slash.slice(cut + 1);
    const row = venueMap.find((each) => each.bridgeVenueId === bridgeVenueId);
    const brand = row?.fallbackBrand || row?.brands[0];
    if (!row || !brand || !record.fingerprint) return [];
    const items = itemsOf(brand, `${bridgeVenueId}::${platform}`);
    const drift = driftBetween(
      fingerprintOf(items),
      record.fingerprint,
      record.refused,
      items.map((item) => item.sku),
    );
    return hasDrift(drift) ? [{ bridgeVenueId, platform, brand, at: record.at, drift }] : [];
  });
}
