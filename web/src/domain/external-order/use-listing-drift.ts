// The catalog's view of its listings: which of them have changes not yet published, as the menu stands now.

import { useMemo } from "react";
import { venueSettings } from "@/native/settings.gen";
import { sectionsOfBrand } from "../catalog/document";
import type { CatalogDocument } from "../catalog/types";
import { useModule } from "../modules";
import { type PriceList, priceLists } from "../pricing/price-lists";
import { documentSetting, useSetting, useSettingsStore } from "../settings";
import { tax } from "../tax";
import { venue } from "../venue/settings";
import { readVenueMap } from "./intake-config";
import { type ListingDrift, lastPublished, listingDrifts } from "./menu-drift";
import { deliveryRatesBp, type PublishContext, publishItems } from "./menu-publish";

/** By listing key, the price list whose prices each listing's menu is published with. */
export const listingPriceLists = documentSetting(venueSettings.intakePriceListBindings, (stored) => stored);
/** By listing key, the catalog's labels that each listing's platform is not sent. */
export const listingLabelsOff = documentSetting(venueSettings.intakePlatformLabels, (stored) => stored);

/** What every listing's menu is published with: the price lists to bind, and the venue's currency, taxes and packaging. */
export function usePublishBasis(): {
  lists: readonly PriceList[];
  basis: Pick<PublishContext, "venueCurrency" | "taxRatesBp" | "defaultRateBp" | "packagingOn">;
} {
  const lists = useSetting(priceLists).lists;
  const rates = useSetting(tax.rates);
  const defaultRateId = useSetting(tax.defaultRateId);
  const headlineBp = useSetting(venue.vatRateBp) ?? 0;
  const venueCurrency = useSetting(venue.currency);
  const packagingOn = useModule("packaging");
  const basis = useMemo(() => {
    const taxRatesBp = deliveryRatesBp(rates);
    const defaultRateBp = (defaultRateId ? taxRatesBp[defaultRateId] : undefined) ?? headlineBp;
    return { venueCurrency, taxRatesBp, defaultRateBp, packagingOn };
  }, [rates, defaultRateId, headlineBp, venueCurrency, packagingOn]);
  return { lists, basis };
}

export function useListingDrift(document: CatalogDocument | undefined): ListingDrift[] {
  const on = useModule("delivery");
  const texts = useSettingsStore();
  const { lists, basis } = usePublishBasis();
  return useMemo(() => {
    if (!on || !document) return [];
    const bindings = listingPriceLists.parse(texts.get(listingPriceLists.key));
    const labelsOff = listingLabelsOff.parse(texts.get(listingLabelsOff.key));
    return listingDrifts(
      lastPublished.parse(texts.get(lastPublished.key)),
      readVenueMap(texts.get(venueSettings.intakeVenueMap.key)),
      (brand, listingKey) =>
        publishItems({
          brand,
          sections: sectionsOfBrand(document, brand),
          ...basis,
          priceList: lists.find((list) => list.id === bindings[listingKey]),
          labelsOff: labelsOff[listingKey] ?? [],
        }),
    );
  }, [on, document, texts, lists, basis]);
}
