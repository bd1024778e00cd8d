// The listings of this venue as rows, recomputed whenever the listings, alerts, streams, zones, the hours sent or
// the clock change; and how their times, headline and facts are written.

import { useMemo } from "react";
import type { DateFormatter } from "@/domain/date-formats";
import { useNow } from "@/domain/dates";
import { readVenueMap, type VenueMapRow } from "@/domain/external-order/intake-config";
import { sentWeeks } from "@/domain/external-order/listing-hours";
import { zoneOf } from "@/domain/external-order/zone-clock";
import { useSetting, useSettingsStore } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { t } from "@/i18n";
import { keyedSetting } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { intakeStore } from "./intake-store";
import { type Headline, type ListingRow, listingRows, type Tally, undescribedVenues } from "./listing-status";

const CLOCK_EVERY_MS = 60_000;

/** The setting of a listing's own zone: `intake.listingTimezone.<venue>.<platform>`, each part encoded. */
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

/**
 * The rows of the stored venue map, or of the one given (a settings draft not yet saved), with the store, the
 * settings and the clock each minute.
 */
export function useListings(draftMap?: readonly VenueMapRow[]): Listings {
  const state = intakeStore.use();
  const texts = useSettingsStore();
  const venueHours = useSetting(venue.openingHours);
  const venueZone = zoneOf(useSetting(venue.timezone));
  const nowMs = useNow(CLOCK_EVERY_MS);
  return useMemo(() => {
    const venueMap = draftMap ?? readVenueMap(texts.get(venueSettings.intakeVenueMap.key));
    const rows = listingRows({
      venueMap,
      platformVenues: state.platformVenues,
      platformVenuesAsOf: state.platformVenuesAsOf,
      platformVenueErrors: state.platformVenueErrors,
      venueAlerts: state.venueAlerts,
      streams: state.streams,
      credentialRejected: state.credentialRejected,
      sentHours: sentWeeks.parse(texts.get(sentWeeks.key)),
      zoneOfListing: (id, platform) => zoneOf(texts.get(listingZoneSetting(id, platform).key)),
      venueZone,
      venueHours,
      nowMs,
    });
    return { rows, undescribed: undescribedVenues(venueMap, state.platformVenues), nowMs };
  }, [draftMap, state, texts, venueHours, venueZone, nowMs]);
}

/** The time of day of an instant that falls today, else its date and time; "—" for none. */
export function whenText(
  dates: DateFormatter,
  instant: string | number | null | undefined,
  nowMs = Date.now(),
): string {
  if (instant === null || instant === undefined || instant === "") return "—";
  const time = typeof instant === "number" ? instant : Date.parse(instant);
  if (Number.isNaN(time)) return "—";
  return dates.timeOrDateTime(time, nowMs);
}

const T = "tessaron.delivery_listings";

/** The headline of a venue's listings: how many are open, or how much the platforms have reported. */
export function headlineText(headline: Headline): string {
  switch (headline.kind) {
    case "open":
      return t(`${T}.headline_open`, { open: headline.open, total: headline.total });
    case "last_known":
      return t(`${T}.headline_last_known`, { count: headline.count });
    case "none_reported":
      return t(`${T}.headline_none_reported`, { count: headline.count });
    case "of_reported":
      return t(`${T}.headline_of_reported`, { open: headline.open, reported: headline.reported });
  }
}

type Fact = Exclude<keyof Tally, "open" | "total">;

const FACTS: readonly Fact[] = ["closed", "offline", "disconnected", "disabled", "stale", "unknown"];

/** Whether the headline counts these listings already. */
const saidBy = (headline: Headline, state: Fact) =>
  (state === "stale" && headline.kind === "last_known") ||
  (state === "unknown" && headline.kind === "none_reported");

/** The facts beside the headline, in order, of the states given; a count the headline gives goes. */
export function factTexts(tally: Tally, headline: Headline, states: readonly Fact[] = FACTS): string[] {
  return states.flatMap((state) =>
    tally[state] === 0 || saidBy(headline, state) ? [] : t(`${T}.fact_${state}`, { count: tally[state] }),
  );
}

/** The lines of listings whose openness nobody confirms: those never reported, then those no longer fresh. */
export const unconfirmedTexts = (tally: Tally, headline: Headline) =>
  factTexts(tally, headline, ["unknown", "stale"]);
