// How a listing's state, openness and a venue's headline are put into words.

import type { DateFormatter } from "@/domain/date-formats";
import { regionTagOf, t } from "@/i18n";
import { whenText } from "@/services/intake/listing-rows";
import type { ListingRow } from "@/services/intake/listing-status";
import type { Tone } from "@/ui";

const T = "tessaron.delivery_listings";

/** An instant on the clock of a zone, with the zone's name; the device's clock for none. */
export function zonedText(instantMs: number | undefined, zone: string | undefined, language: string): string {
  if (instantMs === undefined) return "—";
  const shown = new Intl.DateTimeFormat(regionTagOf(language), {
    weekday: "short",
    hour: "2-digit",
    minute: "2-digit",
    ...(zone && { timeZone: zone }),
  }).format(instantMs);
  return zone ? `${shown} (${zone})` : shown;
}

const STATE_TONES: Record<ListingRow["state"], Tone> = {
  open: "ok",
  closed: "neutral",
  offline: "danger",
  disconnected: "danger",
  disabled: "warn",
  stale: "warn",
  unknown: "warn",
};

export function stateBadge(row: ListingRow): { label: string; tone: Tone } {
  if (row.state === "closed" && row.openness.source === "hours")
    return { label: t(`${T}.state_hours`), tone: "neutral" };
  return { label: t(`${T}.state_${row.state}`), tone: STATE_TONES[row.state] };
}

/** The sentence on a card of what the platform last said. */
export function opennessSentence(
  row: ListingRow,
  dates: DateFormatter,
  nowMs: number,
  language: string,
): string {
  const { openness } = row;
  const time = whenText(dates, openness.asOf, nowMs);
  if (openness.asOf === null) return t(`${T}.openness_none`);
  if (openness.source === "hours")
    return t(`${T}.openness_hours`, { until: zonedText(openness.nextOpen, row.zone, language), time });
  if (openness.source === "answered_nothing") return t(`${T}.openness_answered_nothing`, { time });
  if (openness.verdict === "open") return t(`${T}.openness_open`, { time });
  if (openness.verdict === "closed") return t(`${T}.openness_closed`, { time });
  return t(`${T}.openness_none`);
}

export function zoneLine(row: ListingRow): string {
  if (row.zoneConfigured && row.zone) return t(`${T}.zone_line`, { zone: row.zone });
  if (row.zone) return t(`${T}.zone_line_venue`, { zone: row.zone });
  return t(`${T}.zone_line_device`);
}
