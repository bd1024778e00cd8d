// What a publish would change: the items the listing cannot carry, and the menu against the platform's copy.

import type { CatalogItem } from "@/domain/catalog/types";
import type { PublishItem } from "@/domain/intake/menu-publish";
import type { PlatformItem } from "@/domain/intake/platform-catalog";

export type BlockReason = "options" | "hours" | "fees" | "unit";

export interface ListingTakes {
  supportsOptionGroups?: boolean;
  supportsSellingHours?: boolean;
  supportsFees?: boolean;
}

const PIECE_OR_WEIGHED = new Set(["pc", "g", "kg", "ml", "l"]);

/** Why an item cannot go up on this listing; empty when it can. */
export function blockReasons(
  item: PublishItem,
  venueItem: CatalogItem | undefined,
  takes: ListingTakes,
): BlockReason[] {
  const reasons: BlockReason[] = [];
  if (item.modifierGroups?.length && takes.supportsOptionGroups === false) reasons.push("options");
  if (item.sellingHours?.length && takes.supportsSellingHours === false) reasons.push("hours");
  if (item.fees?.length && takes.supportsFees === false) reasons.push("fees");
  if (venueItem?.soldBy && !PIECE_OR_WEIGHED.has(venueItem.soldBy)) reasons.push("unit");
  return reasons;
}

export interface Comparison {
  added: PublishItem[];
  renamed: { item: PublishItem; from: string }[];
  repriced: { item: PublishItem; from: number }[];
  removed: PlatformItem[];
  unchanged: number;
}

/** The menu to list against the platform's items, matched by sku. */
export function compareWithPlatform(
  items: readonly PublishItem[],
  platform: readonly PlatformItem[],
): Comparison {
  const bySku = new Map(platform.filter((each) => each.sku !== "").map((each) => [each.sku, each]));
  const skus = new Set(items.map((item) => item.sku));
  const comparison: Comparison = { added: [], renamed: [], repriced: [], removed: [], unchanged: 0 };
  for (const item of items) {
    const theirs = bySku.get(item.sku);
    if (!theirs) {
      comparison.added.push(item);
      continue;
    }
    let same = true;
    if (theirs.name !== item.name) {
      comparison.renamed.push({ item, from: theirs.name });
      same = false;
    }
    if (theirs.price !== item.basePrice) {
      comparison.repriced.push({ item, from: theirs.price });
      same = false;
    }
    if (same) comparison.unchanged += 1;
  }
  comparison.removed = platform.filter((each) => each.sku === "" || !skus.has(each.sku));
  return comparison;
}

export const changesAnything = (comparison: Comparison) =>
  comparison.added.length +
    comparison.renamed.length +
    comparison.repriced.length +
    comparison.removed.length >
  0;
