// The kitchen-busy periods in force: while one runs, a listing promises its prep time plus the delay.

import { asFields, asInteger, asText, isFields } from "../documents";
import { slashKey } from "./intake-config";

export const BUSY_ENTRY = "intake_busy";

export interface BusyEntry {
  bridgeVenueId: string;
  platform: string;
  delayMinutes: number;
  /** ISO time. */
  until: string;
}

/** The stored periods by slash key; unreadable entries are dropped. */
export function readBusy(stored: unknown): Record<string, BusyEntry> {
  const entries: Record<string, BusyEntry> = {};
  for (const [key, value] of Object.entries(asFields(stored))) {
    if (!isFields(value)) continue;
    const bridgeVenueId = asText(value.bridgeVenueId);
    const platform = asText(value.platform);
    const delayMinutes = asInteger(value.delayMinutes, 0);
    const until = asText(value.until);
    if (
      !bridgeVenueId ||
      !platform ||
      delayMinutes === undefined ||
      !until ||
      Number.isNaN(Date.parse(until))
    )
      continue;
    entries[key] = { bridgeVenueId, platform, delayMinutes, until };
  }
  return entries;
}

/** The period in force for a listing now, if any. */
export function busyFor(
  entries: Record<string, BusyEntry>,
  bridgeVenueId: string,
  platform: string,
  nowMs: number,
): BusyEntry | undefined {
  const entry = entries[slashKey(bridgeVenueId, platform)];
  return entry && Date.parse(entry.until) > nowMs ? entry : undefined;
}

/** Prep minutes with the delay of a period in force; absent minutes stay absent. */
export function withBusy(prepMinutes: number | undefined, entry: BusyEntry | undefined): number | undefined {
  if (prepMinutes === undefined) return undefined;
  return entry ? prepMinutes + entry.delayMinutes : prepMinutes;
}
