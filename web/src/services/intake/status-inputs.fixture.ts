// What a listing's status is worked out from, for the tests: one bridge venue, v1, of one brand, on a live stream,
// with nothing else known of it.

import type { ListingRecord } from "../order-bridge/bridge-client";
import type { StatusInputs } from "./listing-status";

export function statusInputs(
  records: readonly ListingRecord[],
  more: Partial<StatusInputs> & Pick<StatusInputs, "nowMs" | "venueZone">,
): StatusInputs {
  return {
    venueMap: [{ bridgeVenueId: "v1", brands: ["house"], fallbackBrand: "house" }],
    platformVenues: { v1: records },
    platformVenuesAsOf: {},
    platformVenueErrors: {},
    venueAlerts: {},
    streams: { v1: "live" },
    credentialRejected: false,
    sentHours: {},
    zoneOfListing: () => undefined,
    venueHours: [],
    ...more,
  };
}
