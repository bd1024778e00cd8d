// The listings of the draft's storefronts as the settings page and the listing page word them.

import { useMemo } from "react";
import type { DateFormatter } from "@/domain/date-formats";
import { useDates, useNow } from "@/domain/dates";
import { parseJson } from "@/domain/documents";
import type { VenueMapRow } from "@/domain/external-order/intake-config";
import { readPlatformHours } from "@/domain/external-order/listing-hours";
import { closedByHours, type ListingRow, listingRows } from "@/domain/external-order/listing-status";
import { zoneOf } from "@/domain/external-order/zone-clock";
import { useSetting, useSettingsStore } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { t } from "@/i18n";
import { keyedSetting } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import type { Tone } from "@/ui";
import { useIntakeState } from "./use-intake";

/** The setting of a listing's own zone: `intake.listingTimezone.<venue>.<platform>`, each part encoded. */
export const listingZoneSetting = (bridgeVenueId: string, platform: string) =>
  keyedSetting(
    venueSettings.intakeListingTimezone,
    encodeURIComponent(bridgeVenueId),
    encodeURIComponent(platform),
  );

const MINUTE_MS = 60_000;

/** The rows of the storefronts given, recomputed with the store, the settings and the clock each minute. */
export function useListingRows(venueMap: readonly VenueMapRow[]): ListingRow[] {
  const state = useIntakeState();
  const texts = useSettingsStore();
  const venueHours = useSetting(venue.openingHours);
  const venueZone = zoneOf(useSetting(venue.timezone));
  const nowMs = useNow(MINUTE_MS);
  return useMemo(
    () =>
      listingRows({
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
      }),
    [venueMap, state, texts, venueHours, venueZone, nowMs],
  );
}

/** A time as the time of day when it falls today, else as its date and time. */
export function whenText(dates: DateFormatter, instant: string | number): string {
  return dates.relativeDay(instant) === "today" ? dates.time(instant) : dates.dateTime(instant);
}

export function useWhen() {
  const dates = useDates();
  return (instant: string | number) => whenText(dates, instant);
}

const text = (key: string, values?: Record<string, unknown>) => t(`tessaron.intake_settings.${key}`, values);

/** The openness badge of a listing: none while nothing is known. */
export function opennessBadge(
  row: ListingRow,
  when: (instant: string) => string,
): { tone: Tone; label: string } | undefined {
  const { state, openness } = row;
  if (state === "disabled") return { tone: "neutral", label: text("badge_disabled") };
  if (state === "disconnected") return { tone: "danger", label: text("badge_disconnected") };
  if (state === "stale") {
    const time = openness.asOf ? when(openness.asOf) : "—";
    return {
      tone: "neutral",
      label: text(openness.verdict === "open" ? "badge_seen_open" : "badge_seen_closed", { time }),
    };
  }
  if (openness.verdict === "unknown") return undefined;
  if (state === "offline") return { tone: "danger", label: text("badge_offline") };
  if (closedByHours(row)) return { tone: "neutral", label: text("badge_outside_hours") };
  return openness.verdict === "open"
    ? { tone: "ok", label: text("badge_open") }
    : { tone: "neutral", label: text("badge_closed") };
}

/** The openness sentence of a listing, as the settings word it. */
export function opennessSentence(
  row: ListingRow,
  when: (instant: string | number) => string,
  zoneName: (zone: string | undefined) => string,
): string {
  const { openness, platform } = row;
  const time = openness.asOf ? when(openness.asOf) : "—";
  if (openness.source === "hours") {
    const until =
      openness.nextOpen === undefined ? "—" : `${when(openness.nextOpen)} (${zoneName(row.zone)})`;
    return text("sentence_by_hours", { until, time });
  }
  if (openness.source === "push" || openness.source === "queried") {
    return text(openness.verdict === "open" ? "sentence_reported_open" : "sentence_reported_closed", {
      time,
    });
  }
  if (openness.source === "answered_nothing") return text("sentence_answered_nothing", { time });
  return text(platform === "wolt" ? "sentence_not_reported" : "sentence_no_signal");
}

/** A zone's name for people; "—" for none. */
export const zoneLabel = (zone: string | undefined) => zone ?? "—";
