// Which labels each platform shows, as its connected listings report them: the catalog marks its badges with
// the platforms that carry them.

import { isLabelId, type LabelId } from "@/domain/catalog/platform-labels";
import { PLATFORM_IDS } from "@/domain/external-order/platforms";
import { asFields, asText } from "@/domain/json-readers";
import type { ListingRecord } from "../order-bridge/bridge-client";
import { readListing } from "./listing-status";

/** The platform's own tag for each label it can show, as a listing reports it; unknown labels are dropped. */
export function labelTagsOf(record: ListingRecord): Partial<Record<LabelId, string>> {
  const tags: Partial<Record<LabelId, string>> = {};
  for (const [label, tag] of Object.entries(asFields(asFields(record.catalogCapabilities).labelTags))) {
    const text = asText(tag);
    if (isLabelId(label) && text) tags[label] = text;
  }
  return tags;
}

/** Whether a listing reports any labels at all: without them the platform's badges are not known. */
export const reportsLabelTags = (record: ListingRecord) =>
  asFields(record.catalogCapabilities).labelTags !== undefined;

const isConnected = (record: ListingRecord) => {
  const listing = readListing(record);
  return listing.enabled && (!listing.connection || listing.connection.state === "connected");
};

const platformOrder = (platform: string) => {
  const index = (PLATFORM_IDS as readonly string[]).indexOf(platform);
  return index < 0 ? PLATFORM_IDS.length : index;
};

/** Per platform of the connected listings, the labels one of them shows; platforms in their usual order. */
export function platformBadges(
  platformVenues: Readonly<Record<string, readonly ListingRecord[]>>,
): { platform: string; labels: ReadonlySet<LabelId> }[] {
  const byPlatform = new Map<string, Set<LabelId>>();
  for (const records of Object.values(platformVenues)) {
    for (const record of records) {
      if (!isConnected(record)) continue;
      const labels = byPlatform.get(record.platform) ?? new Set<LabelId>();
      for (const label of Object.keys(labelTagsOf(record)) as LabelId[]) labels.add(label);
      byPlatform.set(record.platform, labels);
    }
  }
  return [...byPlatform]
    .map(([platform, labels]) => ({ platform, labels }))
    .sort(
      (a, b) => platformOrder(a.platform) - platformOrder(b.platform) || a.platform.localeCompare(b.platform),
    );
}
