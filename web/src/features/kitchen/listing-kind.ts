// Whether a platform's listing is a store or a restaurant, by what the master published for the venue.

import { readVenueMap } from "@/domain/external-order/intake-config";
import { publishedListingTypes } from "@/domain/external-order/use-intake-settings";
import { useSetting, useStoredText } from "@/domain/settings";
import { venueSettings } from "@/native/settings.gen";
import { listingTypeOf, platformListingType } from "@/services/intake/listings";

const NOTHING_FETCHED = { platformVenues: {} };

/** By the order's bridge venue when it is known, else over every row of the venue map. */
export function useListingKind(platform: string | null, bridgeVenueId?: string | null) {
  const published = useSetting(publishedListingTypes);
  const map = readVenueMap(useStoredText(venueSettings.intakeVenueMap));
  if (!platform) return undefined;
  return bridgeVenueId
    ? listingTypeOf(NOTHING_FETCHED, bridgeVenueId, platform, published)
    : platformListingType(NOTHING_FETCHED, map, platform, published);
}
