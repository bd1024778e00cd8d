// The listings of the draft's storefronts as the settings page and the listing page word them.

import { useDates } from "@/domain/dates";
import type { VenueMapRow } from "@/domain/external-order/intake-config";
import { t } from "@/i18n";
import { useListings, whenText } from "@/services/intake/listing-rows";
import { closedByHours, type ListingRow } from "@/services/intake/listing-status";
import type { Tone } from "@/ui";

/** The rows of the draft's storefronts. */
export const useListingRows = (venueMap: readonly VenueMapRow[]): ListingRow[] => useListings(venueMap).rows;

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

/** What the bridge does with the listing's orders. */
export function bridgeStatus(row: ListingRow): string {
  if (row.stream === "out_of_scope") return text("stream.out_of_scope");
  return text(row.listing.enabled ? "arrives" : "not_wired");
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
