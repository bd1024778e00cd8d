// A listing's catalog on the platform, with what this terminal knows beside it: the mappings, the categories,
// the brand's own catalog and, while automatic stock is on, the counts this terminal sends.

import { useState } from "react";
import { allItems, readCatalogDocument, sectionsOfBrand } from "@/domain/catalog/document";
import type { CatalogItem } from "@/domain/catalog/types";
import { readBridgeUrl, readStockSwitch, stockSyncSetting } from "@/domain/external-order/intake-config";
import { parseJson } from "@/domain/json-readers";
import { storedText } from "@/domain/settings";
import { useNative } from "@/native/query";
import { venueSettings } from "@/native/settings.gen";
import { nativeIntake } from "@/services/intake/intake-native";
import { listings } from "@/services/intake/intake-service";
import type { ListingRow } from "@/services/intake/listing-status";
import { pushedStockCounts, type StockLine } from "@/services/intake/stock-push";
import {
  type PlatformCatalog,
  type PlatformCategory,
  type PlatformMapping,
  readMappings,
  readPlatformCatalog,
  readPlatformCategories,
} from "@/services/order-bridge/platform-catalog";

export interface CatalogData {
  catalog: PlatformCatalog;
  categories: PlatformCategory[];
  mappings: PlatformMapping[];
  /** The brand's own items by id. */
  venueItems: Map<string, CatalogItem>;
  /** While automatic stock is on for this listing and brand: what is sent, by platform sku. */
  stock: Map<string, StockLine> | undefined;
}

async function venueItemsOf(brand: string): Promise<Map<string, CatalogItem>> {
  const document = readCatalogDocument(parseJson(await nativeIntake.catalog(brand).catch(() => undefined)));
  return new Map(allItems(sectionsOfBrand(document, brand)).map((item) => [item.id, item]));
}

/** Whether automatic stock is on for the listing's venue and this brand, at the bridge of now. */
function automaticStockOn(row: ListingRow, brand: string): boolean {
  if (row.platform !== "bolt") return false;
  const on = readStockSwitch(storedText(stockSyncSetting(row.bridgeVenueId)));
  return on?.brand === brand && on.baseUrl === readBridgeUrl(storedText(venueSettings.intakeBridge));
}

export function usePlatformCatalog(row: ListingRow | undefined, brand: string | undefined) {
  const [progress, setProgress] = useState<{ page: number; total: number }>();
  const query = useNative(
    row && brand
      ? {
          key: ["platform-catalog", row.bridgeVenueId, row.platform, brand],
          read: async (): Promise<CatalogData> => {
            setProgress(undefined);
            const [catalog, categories, mappings, venueItems] = await Promise.all([
              listings.call(row.bridgeVenueId, (client) =>
                readPlatformCatalog(client, row.platform, (page, total) => setProgress({ page, total })),
              ),
              listings
                .call(row.bridgeVenueId, (client) => readPlatformCategories(client, row.platform))
                .catch(() => []),
              listings
                .call(row.bridgeVenueId, (client) => readMappings(client, row.platform))
                .catch(() => []),
              venueItemsOf(brand),
            ]);
            let stock: Map<string, StockLine> | undefined;
            if (automaticStockOn(row, brand)) {
              const document = readCatalogDocument(parseJson(await nativeIntake.catalog(brand)));
              const lines = pushedStockCounts(
                await nativeIntake.stock(),
                brand,
                sectionsOfBrand(document, brand),
                mappings,
              );
              stock = new Map(lines.map((line) => [line.sku, line]));
            }
            setProgress(undefined);
            return { catalog, categories, mappings, venueItems, stock };
          },
        }
      : null,
  );
  return { ...query, progress };
}
