// The brand's menu as one listing would publish it, and the words of the tab that shows it.

import { useCallback } from "react";
import { allItems, readCatalogDocument, sectionsOfBrand } from "@/domain/catalog/document";
import { listingKey, slashKey } from "@/domain/external-order/intake-config";
import { lastPublished } from "@/domain/external-order/menu-drift";
import { publishItems } from "@/domain/external-order/menu-publish";
import {
  listingLabelsOff,
  listingPriceLists,
  usePublishBasis,
} from "@/domain/external-order/use-listing-drift";
import { asFields, parseJson } from "@/domain/json-readers";
import { useModule } from "@/domain/modules";
import { useSetting } from "@/domain/settings";
import { type Translate, t as translate } from "@/i18n";
import { useNative } from "@/native/query";
import { nativeIntake } from "@/services/intake/intake-native";
import { listings } from "@/services/intake/intake-service";
import type { ListingRow } from "@/services/intake/listing-status";
import { readMenuSettingsOf } from "@/services/order-bridge/menu-bridge";

export interface MenuTabProps {
  row: ListingRow;
  brand: string;
}

export const labelName = (label: string) => translate(`tessaron.catalog.label_${label}`);

export const capability = (row: ListingRow, name: string) =>
  asFields(row.listing.record.catalogCapabilities)[name];

/** The brand's menu as this listing would publish it now, with what shapes it. */
export function useMenu({ row, brand }: MenuTabProps) {
  const bindings = useSetting(listingPriceLists);
  const labels = useSetting(listingLabelsOff);
  const published = useSetting(lastPublished);
  const { lists, basis } = usePublishBasis();
  const inventoryOn = useModule("inventory");
  const key = listingKey(row.bridgeVenueId, row.platform);
  const loaded = useNative({
    key: ["delivery-menu", row.bridgeVenueId, row.platform, brand],
    read: async () => {
      const [settings, stored] = await Promise.all([
        listings.call(row.bridgeVenueId, (client) => readMenuSettingsOf(client, row.platform)),
        nativeIntake.catalog(brand),
      ]);
      return { settings, document: readCatalogDocument(parseJson(stored)) };
    },
  });
  const boundId = bindings[key];
  const bound = lists.find((list) => list.id === boundId);
  const labelsOff = labels[key] ?? [];
  const sections = sectionsOfBrand(loaded.data?.document, brand);
  // With the free stock, the items carry their counts; without, availability alone.
  const build = (stockMilli?: ReadonlyMap<string, number>) =>
    publishItems({ brand, sections, ...basis, priceList: bound, labelsOff, stockMilli });
  const items = build();
  return {
    loaded,
    items,
    build,
    brand,
    venueItems: new Map(allItems(sections).map((item) => [item.id, item])),
    key,
    lists,
    boundId,
    bound,
    labelsOff,
    record: published[slashKey(row.bridgeVenueId, row.platform)],
    inventoryOn,
    venueCurrency: basis.venueCurrency,
  };
}

export type Menu = ReturnType<typeof useMenu>;

/** A listing's words in a store's own where it has them: an assortment where a restaurant has a menu. */
export function useStoreWords(row: ListingRow, t: Translate): Translate {
  const store = row.listing.venueType === "store";
  return useCallback<Translate>(
    (key, values) => t(key, store ? { ...values, context: "store" } : values),
    [t, store],
  );
}
