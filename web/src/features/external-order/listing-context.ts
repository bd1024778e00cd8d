// What the watcher and the board know of the venue's listings: the venue map and the published listing types,
// read again with every settings change, beside the listings that this device fetched.

import type { ListingTypes } from "@/domain/external-order/listings";
import { documentSetting } from "@/domain/settings";
import { venueSettings } from "@/native/settings.gen";

export const listingTypesSetting = documentSetting(
  venueSettings.intakeListingTypes,
  (types) => types as ListingTypes,
);
