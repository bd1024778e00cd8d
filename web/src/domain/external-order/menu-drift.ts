// What a listing's platform was last sent of a brand's menu: its fingerprint, and the drift between the menu
// now and that publish.

import type { IntakeMenuFingerprint, IntakePublishedItem, IntakePublishRecord } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";
import { documentSetting } from "../settings";
import type { PublishItem } from "./menu-publish";

/** The 53-bit string hash cyrb53, in base 36. */
function cyrb53(text: string, seed = 0): string {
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
