// The kitchen-busy periods in force: while one runs, a listing promises its prep time plus the delay.

import { messageOf } from "@/base/errors";
import { slashKey } from "@/domain/external-order/intake-config";
import { asFields, asInteger, asText, isFields } from "@/domain/json-readers";
import type { ListingRecord } from "../order-bridge/bridge-client";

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

/** A listing that can be put into busy mode, with the limits its platform sets. */
export interface BusyCapable {
  bridgeVenueId: string;
  platform: string;
  maxDelayMinutes: number;
  maxForMinutes: number;
}

const BUSY_CHOICES = [10, 20, 30] as const;
const LONGEST_BUSY_MINUTES = 60;

/** The fetched listings that take busy mode. */
export function busyCapable(platformVenues: Record<string, readonly ListingRecord[]>): BusyCapable[] {
  return Object.entries(platformVenues).flatMap(([bridgeVenueId, listings]) =>
    listings.flatMap((listing) => {
      const busy = asFields(asFields(asFields(listing.venueCapabilities).pace).busy);
      const maxDelayMinutes = asInteger(busy.maxDelayMinutes, 1);
      const maxForMinutes = asInteger(busy.maxForMinutes, 1);
      if (maxDelayMinutes === undefined || maxForMinutes === undefined) return [];
      return [{ bridgeVenueId, platform: listing.platform, maxDelayMinutes, maxForMinutes }];
    }),
  );
}

/** The delays offered: those that the most lenient listing takes. */
export function busyChoices(listings: readonly BusyCapable[]): number[] {
  const most = Math.max(0, ...listings.map((listing) => listing.maxDelayMinutes));
  return BUSY_CHOICES.filter((minutes) => minutes <= most);
}

/** A listing that refused to change its pace, with the bridge's words. */
export interface BusyFailure {
  bridgeVenueId: string;
  platform: string;
  message: string;
}

export interface BusyNative {
  deviceEntry(key: string): Promise<unknown>;
  setDeviceEntry(key: string, value: unknown): Promise<void>;
}

/** Sends a listing's busy mode, or `null` to end it. */
export type SendBusy = (
  listing: { bridgeVenueId: string; platform: string },
  busy: { delayMinutes: number; forMinutes: number } | null,
) => Promise<unknown>;

/** The kitchen-busy periods of this device, kept in `intake_busy`. */
export class BusyMode {
  private entries: Record<string, BusyEntry> = {};
  private loaded: Promise<void> | undefined;

  constructor(
    private readonly native: BusyNative,
    private readonly send: SendBusy,
    private readonly now: () => number = Date.now,
  ) {}

  /** Reads the stored periods again, replacing those in memory. */
  async reload(): Promise<void> {
    this.entries = readBusy(await this.native.deviceEntry(BUSY_ENTRY));
    this.loaded = Promise.resolve();
  }

  /** The periods in force now; those that have passed are dropped. */
  async active(): Promise<BusyEntry[]> {
    await this.load();
    this.dropPassed();
    return Object.values(this.entries);
  }

  async entryFor(bridgeVenueId: string, platform: string): Promise<BusyEntry | undefined> {
    await this.load();
    return busyFor(this.entries, bridgeVenueId, platform, this.now());
  }

  /** Puts every busy-capable listing into busy mode at once; answers the listings that refused. */
  async start(delayMinutes: number, listings: readonly BusyCapable[]): Promise<BusyFailure[]> {
    await this.load();
    const outcomes = await Promise.all(
      listings.map(async (listing) => {
        const forMinutes = Math.min(LONGEST_BUSY_MINUTES, listing.maxForMinutes);
        const busy = { delayMinutes: Math.min(delayMinutes, listing.maxDelayMinutes), forMinutes };
        try {
          await this.send(listing, busy);
          const until = new Date(this.now() + forMinutes * 60_000).toISOString();
          return { entry: { ...listing, delayMinutes: busy.delayMinutes, until } };
        } catch (error) {
          return { failure: failureOf(listing, error) };
        }
      }),
    );
    for (const { entry } of outcomes) {
      if (!entry) continue;
      const { bridgeVenueId, platform, delayMinutes: delay, until } = entry;
      this.entries[slashKey(bridgeVenueId, platform)] = {
        bridgeVenueId,
        platform,
        delayMinutes: delay,
        until,
      };
    }
    await this.save();
    return outcomes.flatMap(({ failure }) => (failure ? [failure] : []));
  }

  /** Ends every period still running; answers the listings that refused. */
  async end(): Promise<BusyFailure[]> {
    const running = await this.active();
    const outcomes = await Promise.all(
      running.map(async (entry) => {
        try {
          await this.send(entry, null);
          delete this.entries[slashKey(entry.bridgeVenueId, entry.platform)];
          return undefined;
        } catch (error) {
          return failureOf(entry, error);
        }
      }),
    );
    await this.save();
    return outcomes.filter((failure): failure is BusyFailure => failure !== undefined);
  }

  /** On first use the stored periods that still run join those already in memory, which win. */
  private load(): Promise<void> {
    this.loaded ??= this.native.deviceEntry(BUSY_ENTRY).then((stored) => {
      const nowMs = this.now();
      const kept = Object.entries(readBusy(stored)).filter(([, entry]) => Date.parse(entry.until) > nowMs);
      this.entries = { ...Object.fromEntries(kept), ...this.entries };
    });
    return this.loaded;
  }

  private dropPassed(): void {
    const nowMs = this.now();
    for (const [key, entry] of Object.entries(this.entries)) {
      if (Date.parse(entry.until) <= nowMs) delete this.entries[key];
    }
  }

  private save(): Promise<void> {
    return this.native.setDeviceEntry(BUSY_ENTRY, this.entries);
  }
}

function failureOf(listing: { bridgeVenueId: string; platform: string }, error: unknown): BusyFailure {
  const message = messageOf(error);
  return { bridgeVenueId: listing.bridgeVenueId, platform: listing.platform, message };
}
