// The listing rows of this venue, recomputed whenever the listings, alerts, streams, zones, the hours sent or
// the clock change.

import { useMemo } from "react";
import { useNow } from "@/domain/dates";
import { parseJson } from "@/domain/documents";
import { readVenueMap } from "@/domain/external-order/intake-config";
import { intakeStore } from "@/domain/external-order/intake-store";
import { readPlatformHours } from "@/domain/external-order/listing-hours";
import { type ListingRow, listingRows, undescribedVenues } from "@/domain/external-order/listing-status";
import { zoneOf } from "@/domain/external-order/zone-clock";
import { useSetting, useSettingsStore } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { keyedSetting } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";

const CLOCK_EVERY_MS = 60_000;

/** The setting that names a listing's own zone. */
export const listingZoneSetting = (bridgeVenueId: string, platform: string) =>
  keyedSetting(
    venueSettings.intakeListingTimezone,
    encodeURIComponent(bridgeVenueId),
    encodeURIComponent(platform),
  );

export interface Listings {
  rows: ListingRow[];
  /** Bridge venues of the map that the bridge has not described. */
  undescribed: string[];
  nowMs: number;
}

export function useListings(): Listings {
  const state = intakeStore.use();
  const texts = useSettingsStore();
  const venueHours = useSetting(venue.openingHours);
  const venueZone = zoneOf(useSetting(venue.timezone));
  const nowMs = useNow(CLOCK_EVERY_MS);
  return useMemo(() => {
    const venueMap = readVenueMap(texts.get(venueSettings.intakeVenueMap.key));
    const rows = listingRows({
      venueMap,
      platformVenues: state.platformVenues,
      platformVenuesAsOf: state.platformVenuesAsOf,
      platformVenueErrors: state.platformVenueErrors,
      venueAlerts: state.venueAlerts,
      streams: state.streams,
      credentialRejected: state.credentialRejected,
      sentHours: readPlatformHours(parseJson(texts.get(venueSettings.intakePlatformHours.key))),
      zoneOfListing: (id, platform) => zoneOf(texts.get(listingZoneSetting(id, platform).key)),
      venueZone,
      venueHours,
      nowMs,
    });
    return { rows, undescribed: undescribedVenues(venueMap, state.platformVenues), nowMs };
  }, [state, texts, venueHours, venueZone, nowMs]);
}
