// The bridge's reconciliation of a listing's platform items against the venue's catalog items.

import type { CatalogItem } from "@/domain/catalog/types";
import { asFields, asList, asText } from "@/domain/json-readers";
import type { BridgeClient } from "./bridge-client";
import { listingPath, type PlatformItem } from "./platform-catalog";
import { integer, openRecord, record } from "./shapes";

export interface ReconcileReport {
  matched: {
    sku: string;
    posVariantId?: string;
    externalItemId?: string;
    matchedBy: "gtin" | "sku";
    posName: string;
    platformName: string;
  }[];
  platformOnly: {
    sku: string;
    name: string;
    suggestions: { sku: string; name: string; similarity: number }[];
  }[];
  posOnly: { sku: string; gtin?: string; name: string }[];
  priceConflicts: {
    sku: string;
    externalItemId?: string;
    platformPrice: number;
    expectedPrice: number;
    currency?: string;
  }[];
  /** What the bridge sent, to send back as it was when applying. */
  raw: Record<string, unknown>;
}

const num = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);

/** Each entry of a list as its fields; one that is no object counts as empty. */
const entriesOf = (value: unknown) => asList(value).map(asFields);

function readReport(raw: Record<string, unknown>): ReconcileReport {
  return {
    matched: entriesOf(raw.matched).map((entry) => ({
      sku: asText(entry.sku) ?? "",
      posVariantId: asText(entry.posVariantId),
      externalItemId: asText(entry.externalItemId),
      matchedBy: entry.matchedBy === "gtin" ? "gtin" : "sku",
      posName: asText(entry.posName) ?? "",
      platformName: asText(entry.platformName) ?? "",
    })),
    platformOnly: entriesOf(raw.platformOnly).map((entry) => ({
      sku: asText(entry.sku) ?? "",
      name: asText(entry.name) ?? "",
      suggestions: entriesOf(entry.suggestions).map((suggestion) => ({
        sku: asText(suggestion.sku) ?? "",
        name: asText(suggestion.name) ?? "",
        similarity: num(suggestion.similarity),
      })),
    })),
    posOnly: entriesOf(raw.posOnly).map((entry) => ({
      sku: asText(entry.sku) ?? "",
      gtin: asText(entry.gtin),
      name: asText(entry.name) ?? "",
    })),
    priceConflicts: entriesOf(raw.priceConflicts).map((entry) => ({
      sku: asText(entry.sku) ?? "",
      externalItemId: asText(entry.externalItemId),
      platformPrice: num(entry.platformPrice),
      expectedPrice: num(entry.expectedPrice),
      currency: asText(entry.currency),
    })),
    raw,
  };
}

export interface PosItem {
  item: CatalogItem;
  name: string;
  section: string;
  gtin?: string;
}

/** Asks the bridge to match the platform items that have a sku against the venue's active items. */
export async function reconcile(
  client: BridgeClient,
  platform: string,
  platformItems: readonly PlatformItem[],
  posItems: readonly PosItem[],
  venueCurrency: string,
): Promise<ReconcileReport> {
  const body = {
    platformItems: platformItems
      .filter((item) => item.sku !== "")
      .map((item) => ({
        externalItemId: item.sku,
        sku: item.sku,
        ...(item.barcodes[0] && { gtin: item.barcodes[0] }),
        name: item.name,
        price: item.price,
        ...(item.currency !== "" && { currency: item.currency }),
        available: item.available,
      })),
    posItems: posItems
      .filter(({ item }) => item.active !== false)
      .map(({ item, name, section, gtin }) => ({
        sku: item.id,
        name,
        basePrice: item.priceMinor,
        currency: venueCurrency,
        available: item.inStock !== false,
        categoryPath: [section],
        posRef: { variantId: item.id, ...(gtin && { gtin }) },
      })),
  };
  const path = `${listingPath(client.venueId, platform)}/reconcile`;
  return readReport(await client.bridgeRequest("POST", path, openRecord({}), body));
}

export async function applyReport(client: BridgeClient, platform: string, report: ReconcileReport) {
  const path = `${listingPath(client.venueId, platform)}/reconcile/apply`;
  return client.bridgeRequest("POST", path, record({ applied: integer(0), skipped: integer(0) }), {
    report: report.raw,
  });
}
