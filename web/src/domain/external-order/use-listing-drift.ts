// The catalog's view of its listings: which of them have changes not yet published, as the menu stands now.

import { useMemo } from "react";
import { venueSettings } from "@/native/settings.gen";
import { sectionsOfBrand } from "../catalog/document";
import type { CatalogDocument } from "../catalog/types";
import { asFields, asTexts, parseJson } from "../documents";
import { useModule } from "../modules";
import { priceLists } from "../pricing/price-lists";
import { useSetting, useSettingsStore } from "../settings";
import { tax } from "../tax";
import { venue } from "../venue/settings";
import { readVenueMap } from "./intake-config";
import {
  deliveryRatesBp,
  type ListingDrift,
  listingDrifts,
  publishItems,
  readLastPublished,
} from "./menu-publish";

export function useListingDrift(document: CatalogDocument | undefined): ListingDrift[] {
  const on = useModule("delivery");
  const texts = useSettingsStore();
  const lists = useSetting(priceLists).lists;
  const rates = useSetting(tax.rates);
  const defaultRateId = useSetting(tax.defaultRateId);
  const headlineBp = useSetting(venue.vatRateBp) ?? 0;
  const venueCurrency = useSetting(venue.currency);
  const packagingOn = useModule("packaging");
  return useMemo(() => {
    if (!on || !document) return [];
    const bindings = asFields(parseJson(texts.get(venueSettings.intakePriceListBindings.key)));
    const labelsOff = asFields(parseJson(texts.get(venueSettings.intakePlatformLabels.key)));
    const taxRatesBp = deliveryRatesBp(rates);
    const defaultRateBp = (defaultRateId ? taxRatesBp[defaultRateId] : undefined) ?? headlineBp;
    return listingDrifts(
      readLastPublished(parseJson(texts.get(venueSettings.intakeLastPublished.key))),
      readVenueMap(texts.get(venueSettings.intakeVenueMap.key)),
      (brand, listingKey) =>
        publishItems({
          brand,
          sections: sectionsOfBrand(document, brand),
          venueCurrency,
          priceList: lists.find((list) => list.id === bindings[listingKey]),
          taxRatesBp,
          defaultRateBp,
          packagingOn,
          labelsOff: asTexts(labelsOff[listingKey]),
        }),
    );
  }, [on, document, texts, lists, rates, defaultRateId, headlineBp, venueCurrency, packagingOn]);
}
