// What a publish would change: the items the listing cannot carry, and the menu against the platform's copy.

import type { CatalogItem } from "@/domain/catalog/types";
import type { PublishItem } from "@/domain/external-order/menu-publish";
import type { PlatformItem } from "@/services/order-bridge/platform-catalog";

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

export interface Differences {
  relabelled: { item: PublishItem; from: string[]; to: string[] }[];
  repromoted: { item: PublishItem }[];
  refeed: { item: PublishItem; againstRecord: boolean }[];
  rehoured: { item: PublishItem }[];
}

const sameJson = (a: unknown, b: unknown) => JSON.stringify(a ?? null) === JSON.stringify(b ?? null);

const feeKey = (
  fees: readonly { sku?: string; amountMinor?: number; price?: number; multiplier?: number }[] | undefined,
) =>
  JSON.stringify(
    (fees ?? [])
      .map((fee) => [
        fee.sku ?? "",
        fee.amountMinor ?? fee.price ?? 0,
        fee.multiplier && fee.multiplier > 1 ? fee.multiplier : 1,
      ])
      .sort(),
  );

/**
 * What else differs: badges where the platform reads its labels back, promotions (the platform's when it reads
 * them, else the last publish), fees likewise, and selling hours against the last publish alone.
 */
export function otherDifferences(
  items: readonly PublishItem[],
  platform: readonly PlatformItem[],
  shown: ReadonlySet<string>,
  record: { items: Record<string, Record<string, unknown>> } | undefined,
): Differences {
  const bySku = new Map(platform.filter((each) => each.sku !== "").map((each) => [each.sku, each]));
  const readsLabels = platform.some((each) => each.labels.length > 0);
  const readsPromotions = platform.some((each) => each.promotionPercent !== undefined || each.noDiscounts);
  const readsFees = platform.some((each) => each.fees.length > 0);
  const differences: Differences = { relabelled: [], repromoted: [], refeed: [], rehoured: [] };
  for (const item of items) {
    const theirs = bySku.get(item.sku);
    const sent = record?.items[item.sku];
    if (theirs && readsLabels) {
      const to = item.labels.filter((label) => shown.has(label));
      if (!sameJson([...theirs.labels].sort(), [...to].sort()))
        differences.relabelled.push({ item, from: theirs.labels, to });
    }
    const promotion = { promotionPercent: item.promotionPercent, noDiscounts: item.noDiscounts };
    if (theirs && readsPromotions) {
      if (
        !sameJson(promotion, { promotionPercent: theirs.promotionPercent, noDiscounts: theirs.noDiscounts })
      )
        differences.repromoted.push({ item });
    } else if (
      sent &&
      !sameJson(promotion, { promotionPercent: sent.promotionPercent, noDiscounts: sent.noDiscounts })
    )
      differences.repromoted.push({ item });
    if (theirs && readsFees) {
      if (feeKey(item.fees) !== feeKey(theirs.fees)) differences.refeed.push({ item, againstRecord: false });
    } else if (sent && feeKey(item.fees) !== feeKey(sent.fees as never))
      differences.refeed.push({ item, againstRecord: true });
    if (sent && !sameJson(item.sellingHours, sent.sellingHours)) differences.rehoured.push({ item });
  }
  return differences;
}

/** The languages the items carry that the listing does not take, with how many items carry each. */
export function languagesLeftOut(
  items: readonly PublishItem[],
  kept: readonly string[] | undefined,
): Map<string, number> {
  const left = new Map<string, number>();
  if (!kept) return left;
  const takes = new Set(kept.map((tag) => tag.split(/[-_]/)[0]?.toLowerCase()));
  for (const item of items) {
    const tags = new Set(
      [...Object.keys(item.nameLocalized ?? {}), ...Object.keys(item.descriptionLocalized ?? {})].map(
        (tag) => tag.split(/[-_]/)[0]?.toLowerCase() ?? tag,
      ),
    );
    for (const tag of tags) if (!takes.has(tag)) left.set(tag, (left.get(tag) ?? 0) + 1);
  }
  return left;
}
