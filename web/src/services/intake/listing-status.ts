// One status per platform listing, from what the bridge says of it, the platform's alerts, its hours and the
// order stream: whether it is open, how sure that is, and how the listings of a venue add up.

import { DAY_MS, MINUTES_PER_DAY } from "@/domain/calendar";
import { listingKey, slashKey, type VenueMapRow } from "@/domain/external-order/intake-config";
import {
  intervalsOfRanges,
  intervalsOfWindows,
  isInHours,
  type OpeningWindow,
  readOpeningWindows,
  type SentWeek,
  type WeekInterval,
} from "@/domain/external-order/listing-hours";
import { instantOf, type WallClock, wallClockAt } from "@/domain/external-order/zone-clock";
import { asFields, asList, asText } from "@/domain/json-readers";
import type { WeeklyRange } from "@/domain/venue/opening-hours";
import type { ListingRecord } from "../order-bridge/bridge-client";
import type { StreamState } from "../order-bridge/order-stream";
import type { VenueAlert } from "./intake-store";

export type ClosureDuration = "today" | "until" | "indefinite";

/** What the screens read of a listing record; anything missing or of another kind reads as absent. */
export interface Listing {
  platform: string;
  venueName?: string;
  venueType?: "store" | "restaurant";
  enabled: boolean;
  acceptMode?: "manual" | "auto";
  supportsScheduledOrders: boolean;
  closureDurations: ClosureDuration[];
  canReadOpeningTimes?: boolean;
  status?: { isOnline?: boolean; isOpen?: boolean; openingTimes: OpeningWindow[]; fetchedAt?: string };
  sentOpeningTimes?: { windows: OpeningWindow[]; sentAt?: string };
  environment?: string;
  connection?: { state: string; connectedAt?: string };
  currency?: string;
  record: ListingRecord;
}

const bool = (value: unknown) => (typeof value === "boolean" ? value : undefined);

export function readListing(record: ListingRecord): Listing {
  const status = record.status === undefined ? undefined : asFields(record.status);
  const sent = record.sentOpeningTimes === undefined ? undefined : asFields(record.sentOpeningTimes);
  const connection = record.connection === undefined ? undefined : asFields(record.connection);
  const capabilities = asFields(record.capabilities);
  const venue = asFields(record.venueCapabilities);
  const venueType = asText(record.venueType);
  const acceptMode = asText(record.acceptMode);
  return {
    platform: record.platform,
    venueName: asText(record.venueName),
    venueType: venueType === "store" || venueType === "restaurant" ? venueType : undefined,
    enabled: record.enabled === true,
    acceptMode: acceptMode === "manual" || acceptMode === "auto" ? acceptMode : undefined,
    supportsScheduledOrders: capabilities.supportsScheduledOrders === true,
    closureDurations: asList(venue.closureDurations).flatMap((duration): ClosureDuration[] =>
      duration === "today" || duration === "until" || duration === "indefinite" ? [duration] : [],
    ),
    canReadOpeningTimes: bool(venue.canReadOpeningTimes),
    ...(status && {
      status: {
        isOnline: bool(status.isOnline),
        isOpen: bool(status.isOpen),
        openingTimes: readOpeningWindows(status.openingTimes),
        fetchedAt: asText(status.fetchedAt),
      },
    }),
    ...(sent && {
      sentOpeningTimes: { windows: readOpeningWindows(sent.windows), sentAt: asText(sent.sentAt) },
    }),
    environment: asText(record.environment),
    ...(connection && {
      connection: { state: asText(connection.state) ?? "", connectedAt: asText(connection.connectedAt) },
    }),
    currency: asText(record.currency),
    record,
  };
}

export type Verdict = "open" | "closed" | "unknown";
export type OpennessSource = "queried" | "push" | "none" | "answered_nothing" | "hours";

export interface Openness {
  verdict: Verdict;
  /** ISO time, or none. */
  asOf: string | null;
  source: OpennessSource;
  /** For source "hours": the instant the hours open next, epoch milliseconds; none within 8 days. */
  nextOpen?: number;
}

export type ListingState = "open" | "closed" | "offline" | "disconnected" | "disabled" | "stale" | "unknown";

const LISTING_STATES: readonly ListingState[] = [
  "open",
  "closed",
  "offline",
  "disconnected",
  "disabled",
  "stale",
  "unknown",
];

export type HoursSource = "platform" | "sent";

/** The hours a listing is judged by, first that exists: the platform's, the bridge's record, this venue's. */
export interface ListingHours {
  source: HoursSource;
  intervals: WeekInterval[];
  /** When they were sent, for hours this terminal or the bridge sent: ISO time or epoch milliseconds. */
  sentAt?: string | number;
}

function hoursOf(listing: Listing, sentHere: SentWeek | undefined): ListingHours | undefined {
  const platform = listing.status?.openingTimes ?? [];
  if (platform.length > 0) return { source: "platform", intervals: intervalsOfWindows(platform) };
  const sent = listing.sentOpeningTimes;
  if (sent && sent.windows.length > 0)
    return { source: "sent", intervals: intervalsOfWindows(sent.windows), sentAt: sent.sentAt };
  if (sentHere)
    return { source: "sent", intervals: intervalsOfRanges(sentHere.ranges), sentAt: sentHere.sentAt };
  return undefined;
}

const isOpennessAlert = (alert: VenueAlert | undefined) =>
  alert !== undefined && (alert.kind === "venue_offline" || alert.kind === "venue_online");

const weekMinuteOf = (clock: WallClock) => clock.weekday * MINUTES_PER_DAY + clock.minute;

/** Searches minute by minute, over up to 8 days, for the next minute inside the hours. */
function nextOpening(
  intervals: readonly WeekInterval[],
  zone: string | undefined,
  nowMs: number,
): number | undefined {
  const clock = wallClockAt(zone, nowMs);
  const from = weekMinuteOf(clock);
  for (let ahead = 1; ahead <= 8 * MINUTES_PER_DAY; ahead += 1) {
    if (isInHours(intervals, from + ahead)) return instantOf(zone, clock.date, clock.minute + ahead);
  }
  return undefined;
}

/** The openness before the hours are applied: steps 1 to 4. */
function reportedOpenness(listing: Listing, alert: VenueAlert | undefined): Openness {
  const status = listing.status;
  const fetchedAt = status?.fetchedAt;
  const openness = isOpennessAlert(alert) ? alert : undefined;
  if (status?.isOpen !== undefined && fetchedAt !== undefined) {
    if (!openness || !(Date.parse(openness.detectedAt) > Date.parse(fetchedAt)))
      return { verdict: status.isOpen ? "open" : "closed", asOf: fetchedAt, source: "queried" };
  }
  if (openness) {
    return {
      verdict: openness.status === "triggered" ? "closed" : "open",
      asOf: openness.detectedAt,
      source: "push",
    };
  }
  if (fetchedAt === undefined) return { verdict: "unknown", asOf: null, source: "none" };
  return { verdict: "unknown", asOf: fetchedAt, source: "answered_nothing" };
}

/** Step 5: an open listing outside its hours is closed by them. */
export function withHours(
  reported: Openness,
  hours: ListingHours | undefined,
  zone: string | undefined,
  nowMs: number,
): Openness {
  if (reported.verdict !== "open" || !hours || hours.intervals.length === 0) return reported;
  if (isInHours(hours.intervals, weekMinuteOf(wallClockAt(zone, nowMs)))) return reported;
  return {
    ...reported,
    verdict: "closed",
    source: "hours",
    nextOpen: nextOpening(hours.intervals, zone, nowMs),
  };
}

export interface StateFacts {
  stream: StreamState | undefined;
  credentialRejected: boolean;
  nowMs: number;
}

function listingState(
  listing: Listing,
  reported: Openness,
  final: Openness,
  facts: StateFacts,
): ListingState {
  if (!listing.enabled) return "disabled";
  if (listing.connection && listing.connection.state !== "connected") return "disconnected";
  if (reported.verdict !== "unknown") {
    const asOf = reported.asOf === null ? Number.NaN : Date.parse(reported.asOf);
    const notLive = facts.stream !== "live" || facts.credentialRejected;
    if (notLive || !(facts.nowMs - asOf <= DAY_MS)) return "stale";
  }
  if (listing.status?.isOnline === false && reported.source !== "push") return "offline";
  return final.verdict;
}

/** One listing as the screens show it. */
export interface ListingRow {
  bridgeVenueId: string;
  brands: string[];
  platform: string;
  name: string;
  /** The listing key. */
  key: string;
  listing: Listing;
  /** The listing's own zone, else the venue's; none for the device's clock. */
  zone: string | undefined;
  venueZone: string | undefined;
  /** Whether the listing has a zone of its own that the system knows. */
  zoneConfigured: boolean;
  state: ListingState;
  /** The openness after the hours; a stale listing keeps the one reported. */
  openness: Openness;
  /** The openness as the platform or its alerts gave it, before the hours. */
  reported: Openness;
  /** The hours used. */
  hours: ListingHours | undefined;
  /** The venue's own week, when it has one. */
  fallbackHours: WeekInterval[] | undefined;
  stream: StreamState | undefined;
  /** When the listings were read, ISO time. */
  asOf: string | undefined;
  error: string | undefined;
}

export interface StatusInputs {
  venueMap: readonly VenueMapRow[];
  platformVenues: Readonly<Record<string, readonly ListingRecord[]>>;
  platformVenuesAsOf: Readonly<Record<string, string>>;
  platformVenueErrors: Readonly<Record<string, string>>;
  venueAlerts: Readonly<Record<string, VenueAlert>>;
  streams: Readonly<Record<string, StreamState>>;
  credentialRejected: boolean;
  /** `intake.platformHours`. */
  sentHours: Readonly<Record<string, SentWeek>>;
  /** The listing's own zone, as its setting names it; none when it names none the system knows. */
  zoneOfListing(bridgeVenueId: string, platform: string): string | undefined;
  /** `venue.timezone` when the system knows it. */
  venueZone: string | undefined;
  venueHours: readonly WeeklyRange[];
  nowMs: number;
}

export function listingRows(inputs: StatusInputs): ListingRow[] {
  const venueIntervals = intervalsOfRanges(inputs.venueHours);
  const fallbackHours = venueIntervals.length > 0 ? venueIntervals : undefined;
  return inputs.venueMap.flatMap(({ bridgeVenueId, brands }) =>
    (inputs.platformVenues[bridgeVenueId] ?? []).map((record) => {
      const listing = readListing(record);
      const own = inputs.zoneOfListing(bridgeVenueId, listing.platform);
      const zone = own ?? inputs.venueZone;
      const hours = hoursOf(listing, inputs.sentHours[listingKey(bridgeVenueId, listing.platform)]);
      const reported = reportedOpenness(
        listing,
        inputs.venueAlerts[slashKey(bridgeVenueId, listing.platform)],
      );
      const final = withHours(reported, hours, zone, inputs.nowMs);
      const stream = inputs.streams[bridgeVenueId];
      const state = listingState(listing, reported, final, {
        stream,
        credentialRejected: inputs.credentialRejected,
        nowMs: inputs.nowMs,
      });
      return {
        bridgeVenueId,
        brands,
        platform: listing.platform,
        name: listing.venueName?.trim() || bridgeVenueId,
        key: listingKey(bridgeVenueId, listing.platform),
        listing,
        zone,
        venueZone: inputs.venueZone,
        zoneConfigured: own !== undefined,
        state,
        openness: state === "stale" ? reported : final,
        reported,
        hours,
        fallbackHours,
        stream,
        asOf: inputs.platformVenuesAsOf[bridgeVenueId],
        error: inputs.platformVenueErrors[bridgeVenueId],
      };
    }),
  );
}

/** The bridge venues of the map that the bridge has not described yet. */
export function undescribedVenues(
  venueMap: readonly VenueMapRow[],
  platformVenues: Readonly<Record<string, readonly ListingRecord[]>>,
): string[] {
  return venueMap.flatMap(({ bridgeVenueId }) => (platformVenues[bridgeVenueId] ? [] : [bridgeVenueId]));
}

export type Tally = Record<ListingState, number> & { total: number };

export function tallyOf(rows: readonly Pick<ListingRow, "state">[]): Tally {
  const tally = Object.fromEntries(LISTING_STATES.map((state) => [state, 0])) as Tally;
  tally.total = rows.length;
  for (const { state } of rows) tally[state] += 1;
  return tally;
}

export type Headline =
  | { kind: "open"; open: number; total: number }
  | { kind: "last_known"; count: number }
  | { kind: "none_reported"; count: number }
  | { kind: "of_reported"; open: number; reported: number };

export function headlineOf(tally: Tally): Headline {
  const notReported = tally.unknown + tally.stale;
  if (notReported === 0) return { kind: "open", open: tally.open, total: tally.total };
  const reported = tally.total - notReported;
  if (reported === 0 && tally.stale > 0) return { kind: "last_known", count: tally.stale };
  if (reported === 0) return { kind: "none_reported", count: tally.total };
  return { kind: "of_reported", open: tally.open, reported };
}

export type Severity = "ok" | "warn" | "danger";

export function severityOf(tally: Tally): Severity {
  if (tally.offline + tally.disconnected > 0) return "danger";
  if (tally.unknown + tally.stale + tally.disabled > 0) return "warn";
  return "ok";
}

/** Whether an order or an offer belongs to a listing. */
export function belongsTo(
  row: Pick<ListingRow, "platform" | "bridgeVenueId" | "brands">,
  order: { platform?: string | null; bridgeVenueId?: string | null; brand?: string | null },
): boolean {
  if (order.platform !== row.platform) return false;
  if (order.bridgeVenueId) return order.bridgeVenueId === row.bridgeVenueId;
  return !order.brand || row.brands.includes(order.brand);
}

/** Whether the hours closed an open listing. */
export const closedByHours = (row: Pick<ListingRow, "openness">) => row.openness.source === "hours";
