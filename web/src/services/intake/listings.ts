// The listings that each bridge venue has on the platforms: fetched from the bridge, kept in the device's
// listing cache so that a reload shows them before the bridge answers, and read for the kind of each listing
// (a store packs at the counter, a restaurant cooks), which is published to the venue for the other devices.

import { readBridgeUrl, readVenueMap, type VenueMapRow } from "@/domain/external-order/intake-config";
import { asFields, asRows, asText, isFields } from "@/domain/json-readers";
import { t } from "@/i18n";
import { logger } from "@/native/log";
import { printSetting, readSetting } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import {
  type BridgeClient,
  type BridgeVenue,
  type ListingRecord,
  type Pace,
  type PlatformCoverage,
  withBridgeClient,
} from "../order-bridge/bridge-client";
import { bridgeFailureText, isCredentialRejected, isOutOfScope } from "../order-bridge/bridge-errors";
import type { BridgeTransport } from "../order-bridge/bridge-http";
import type { DeviceCredential } from "../order-bridge/device-session";
import { nativeTransport } from "../order-bridge/native-transport";
import { realTimers, type Timers } from "../order-bridge/timers";
import type { IntakeNative } from "./intake-native";
import type { IntakeState, IntakeStore } from "./intake-store";

/** The device store entry of the cache: bridge venue id → {`platforms`, `fetchedAt`}. */
export const LISTING_CACHE = "intake_platform_venues";

export type ListingKind = "store" | "restaurant";
/** By bridge venue, then by platform. */
export type ListingTypes = Record<string, Record<string, string>>;

interface CachedVenue {
  platforms: ListingRecord[];
  fetchedAt: string;
}

/** A listing as staff name it. */
export interface ListingLabel {
  bridgeVenueId: string;
  platform: string;
  label: string;
}

/** What the listings ask of the native side. */
export type ListingsNative = Pick<IntakeNative, "setting" | "saveSettings" | "credential" | "deviceEntry"> & {
  setDeviceEntry(key: string, value: unknown): Promise<void>;
  removeDeviceEntry(key: string): Promise<void>;
};

export interface ListingsOptions {
  native: ListingsNative;
  store: IntakeStore;
  transport?: BridgeTransport;
  timers?: Timers;
}

/** Where the bridge is and who this device is to it. */
interface Link {
  baseUrl: string;
  credential: DeviceCredential;
  map: VenueMapRow[];
}

const isKind = (kind: unknown): kind is ListingKind => kind === "store" || kind === "restaurant";

/** The one kind that a set of listings has; none when they have none or both. */
function kindOfListings(listings: readonly Record<string, unknown>[]): ListingKind | undefined {
  const kinds = new Set(listings.map((listing) => listing.venueType).filter(isKind));
  const [kind] = kinds;
  return kinds.size === 1 ? kind : undefined;
}

/** The kind of every platform of a venue's listings whose listings have one. */
function kindsByPlatform(listings: readonly ListingRecord[]): Record<string, ListingKind> {
  const kinds: Record<string, ListingKind> = {};
  for (const platform of new Set(listings.map((listing) => listing.platform))) {
    const kind = kindOfListings(listings.filter((listing) => listing.platform === platform));
    if (kind) kinds[platform] = kind;
  }
  return kinds;
}

type Listed = Pick<IntakeState, "platformVenues">;

/**
 * The kind of a bridge venue's listing on a platform: from its fetched listings when the venue has some, else
 * from the published types when the caller gives them.
 */
export function listingTypeOf(
  { platformVenues }: Listed,
  bridgeVenueId: string,
  platform: string,
  published?: ListingTypes,
): ListingKind | undefined {
  const fetched = platformVenues[bridgeVenueId];
  if (fetched) return kindOfListings(fetched.filter((listing) => listing.platform === platform));
  const kind = published?.[bridgeVenueId]?.[platform];
  return isKind(kind) ? kind : undefined;
}

function singleKind(kinds: (ListingKind | undefined)[]): ListingKind | undefined {
  const found = new Set(kinds.filter(isKind));
  const [kind] = found;
  return found.size === 1 ? kind : undefined;
}

/** The kind of an order's listing: by its bridge venue, else by the rows of the map that sell its brand. */
export function orderListingType(
  state: Listed,
  map: readonly VenueMapRow[],
  order: { bridgeVenueId?: string | null; platform: string; brand?: string | null },
  published?: ListingTypes,
): ListingKind | undefined {
  const byVenue = order.bridgeVenueId
    ? listingTypeOf(state, order.bridgeVenueId, order.platform, published)
    : undefined;
  if (byVenue) return byVenue;
  const rows = map.filter((row) => order.brand && row.brands.includes(order.brand));
  return singleKind(rows.map((row) => listingTypeOf(state, row.bridgeVenueId, order.platform, published)));
}

/** The kind of a platform's listings over the whole venue map. */
export function platformListingType(
  state: Listed,
  map: readonly VenueMapRow[],
  platform: string,
  published?: ListingTypes,
): ListingKind | undefined {
  return singleKind(map.map((row) => listingTypeOf(state, row.bridgeVenueId, platform, published)));
}

/** What the venue sells on the platforms, over every row: none when nothing is known. */
export function overallKind(
  { platformVenues }: Listed,
  map: readonly VenueMapRow[],
  published?: ListingTypes,
): ListingKind | "mixed" | undefined {
  const kinds = new Set<ListingKind>();
  for (const { bridgeVenueId } of map) {
    const fetched = platformVenues[bridgeVenueId];
    const found = fetched
      ? fetched.map((listing) => listing.venueType)
      : Object.values(published?.[bridgeVenueId] ?? {});
    for (const kind of found) if (isKind(kind)) kinds.add(kind);
  }
  if (kinds.size > 1) return "mixed";
  const [kind] = kinds;
  return kind;
}

/** Each listing of the map's venues with the name staff know it by. */
export function listingLabels({ platformVenues }: Listed, map: readonly VenueMapRow[]): ListingLabel[] {
  return map.flatMap(({ bridgeVenueId }) =>
    (platformVenues[bridgeVenueId] ?? []).map((listing) => ({
      bridgeVenueId,
      platform: listing.platform,
      label: (typeof listing.venueName === "string" && listing.venueName.trim()) || bridgeVenueId,
    })),
  );
}

/** The cache as stored; a venue whose entry does not read is left out. */
function readListingCache(stored: unknown): Record<string, CachedVenue> {
  const venues: Record<string, CachedVenue> = {};
  for (const [venue, entry] of Object.entries(asFields(stored))) {
    if (!isFields(entry)) continue;
    const fetchedAt = asText(entry.fetchedAt);
    if (!fetchedAt || !Array.isArray(entry.platforms)) continue;
    const platforms = asRows(entry.platforms).filter(
      (listing): listing is ListingRecord => asText(listing.platform) !== undefined,
    );
    venues[venue] = { platforms, fetchedAt };
  }
  return venues;
}

/** JSON with every object's keys sorted, so that two documents compare by content. */
function sortedJson(value: unknown): string {
  return JSON.stringify(value, (_, inner) =>
    isFields(inner)
      ? Object.fromEntries(Object.entries(inner).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)))
      : inner,
  );
}

/** The published types with the freshly fetched venues' entries replaced. */
function withFetchedTypes(stored: ListingTypes, fetched: Record<string, ListingRecord[]>): ListingTypes {
  const types: ListingTypes = { ...stored };
  for (const [venue, listings] of Object.entries(fetched)) {
    const derived = kindsByPlatform(listings);
    if (Object.keys(derived).length > 0) types[venue] = derived;
    else delete types[venue];
  }
  return types;
}

export class Listings {
  private readonly native: ListingsNative;
  private readonly store: IntakeStore;
  private readonly transport: BridgeTransport;
  private readonly timers: Timers;
  private inFlight: { key: string; run: Promise<void> } | undefined;
  private generation = 0;

  constructor({ native, store, transport = nativeTransport, timers = realTimers }: ListingsOptions) {
    this.native = native;
    this.store = store;
    this.transport = transport;
    this.timers = timers;
  }

  /** Fetches the listings of every bridge venue of the map; one refresh runs per address, credential and map. */
  refresh(): Promise<void> {
    return this.link().then((link) => {
      if (!link) {
        this.generation += 1;
        this.inFlight = undefined;
        return;
      }
      // Held in memory only, like the shared sessions' keys.
      const key = JSON.stringify([link.baseUrl, link.credential, link.map]);
      if (this.inFlight?.key === key) return this.inFlight.run;
      const generation = ++this.generation;
      const run = this.fetchAll(link, generation).finally(() => {
        if (this.inFlight?.run === run) this.inFlight = undefined;
      });
      this.inFlight = { key, run };
      return run;
    });
  }

  /** Copies the cache into the store for every venue that has nothing loaded yet. */
  async hydrate(): Promise<void> {
    const cached = readListingCache(await this.native.deviceEntry(LISTING_CACHE));
    const loaded = this.store.get().platformVenues;
    for (const [venue, { platforms, fetchedAt }] of Object.entries(cached)) {
      if (!loaded[venue]) this.store.setPlatformVenues(venue, platforms, fetchedAt);
    }
  }

  /** Forgets every listing, on this device and in the store. */
  async clear(): Promise<void> {
    this.generation += 1;
    this.inFlight = undefined;
    await this.native.removeDeviceEntry(LISTING_CACHE);
    this.store.clearPlatformVenues();
  }

  /** The venues of the bridge account that this device is enrolled in. */
  async venuesOfAccount(): Promise<BridgeVenue[]> {
    const link = await this.requireLink();
    return this.withClient(link, link.map[0]?.bridgeVenueId ?? "-", (client) => client.listVenues());
  }

  /** The account's venues that the venue map does not receive here. */
  async venuesNotOnTerminal(): Promise<BridgeVenue[]> {
    const link = await this.requireLink();
    const mapped = new Set(link.map.map((row) => row.bridgeVenueId));
    const venues = await this.withClient(link, link.map[0]?.bridgeVenueId ?? "-", (client) =>
      client.listVenues(),
    );
    return venues.filter((venue) => !mapped.has(venue.venueId));
  }

  /** One bridge venue's listings, as the bridge has them now. */
  async listingsOf(bridgeVenueId: string): Promise<ListingRecord[]> {
    const link = await this.requireLink();
    return this.withClient(link, bridgeVenueId, (client) => client.listVenuePlatforms());
  }

  /** What the bridge can do on each platform; nothing when it cannot be asked. */
  async platformCoverage(): Promise<PlatformCoverage[] | undefined> {
    const link = await this.link();
    if (!link) return undefined;
    try {
      return await this.withClient(link, link.map[0]?.bridgeVenueId ?? "-", (client) =>
        client.listPlatforms(),
      );
    } catch (error) {
      logger.warn("could not read the platform coverage", error);
      return undefined;
    }
  }

  /** One call to the bridge on behalf of a bridge venue; fails while this terminal is not connected. */
  async call<T>(bridgeVenueId: string, work: (client: BridgeClient) => Promise<T>): Promise<T> {
    return this.withClient(await this.requireLink(), bridgeVenueId, work);
  }

  /** Sets a listing's pace at the bridge. */
  async setPace(bridgeVenueId: string, platform: string, pace: Pace): Promise<void> {
    const link = await this.requireLink();
    await this.withClient(link, bridgeVenueId, (client) => client.setPace(platform, pace));
  }

  /** Opens a listing on its platform again; answers whether the platform now reports it open. */
  async reopen(bridgeVenueId: string, platform: string): Promise<boolean> {
    const link = await this.requireLink();
    const { status } = await this.withClient(link, bridgeVenueId, (client) =>
      client.setStoreStatus(platform, { state: "open" }),
    );
    return status.isOpen !== false;
  }

  private async fetchAll(link: Link, generation: number): Promise<void> {
    const fetched: Record<string, ListingRecord[]> = {};
    for (const { bridgeVenueId: venue } of link.map) {
      try {
        const listings = await this.withClient(link, venue, (client) => client.listVenuePlatforms());
        if (generation !== this.generation) return;
        const fetchedAt = new Date(this.timers.now()).toISOString();
        this.store.setCredentialRejected(false);
        this.store.setPlatformVenues(venue, listings, fetchedAt);
        fetched[venue] = listings;
        await this.cache(venue, { platforms: listings, fetchedAt });
      } catch (error) {
        if (generation !== this.generation) return;
        this.store.setPlatformVenueError(venue, bridgeFailureText(error));
        if (isCredentialRejected(error)) this.store.setCredentialRejected(true);
        if (isOutOfScope(error)) this.store.setStream(venue, "out_of_scope");
      }
    }
    if (generation === this.generation && Object.keys(fetched).length > 0) await this.publish(fetched);
  }

  private async cache(venue: string, entry: CachedVenue): Promise<void> {
    const cached = readListingCache(await this.native.deviceEntry(LISTING_CACHE));
    await this.native.setDeviceEntry(LISTING_CACHE, { ...cached, [venue]: entry });
  }

  /** Writes the kinds of the fetched venues' listings to the venue, when they changed. */
  private async publish(fetched: Record<string, ListingRecord[]>): Promise<void> {
    const setting = venueSettings.intakeListingTypes;
    try {
      const stored = readSetting(setting, await this.native.setting(setting)) as ListingTypes;
      const types = withFetchedTypes(stored, fetched);
      if (sortedJson(types) === sortedJson(stored)) return;
      await this.native.saveSettings([[setting.key, printSetting(setting, types)]]);
    } catch (error) {
      logger.warn("could not publish listing types", error);
    }
  }

  private async link(): Promise<Link | undefined> {
    const [bridge, map, credential] = await Promise.all([
      this.native.setting(venueSettings.intakeBridge),
      this.native.setting(venueSettings.intakeVenueMap),
      this.native.credential(),
    ]);
    const baseUrl = readBridgeUrl(bridge);
    if (baseUrl === "" || !credential) return undefined;
    return { baseUrl, credential, map: readVenueMap(map) };
  }

  private async requireLink(): Promise<Link> {
    const link = await this.link();
    if (!link) throw new Error(t("tessaron.intake.no_bridge_yet"));
    return link;
  }

  private withClient<T>(link: Link, venue: string, call: (client: BridgeClient) => Promise<T>): Promise<T> {
    const road = { transport: this.transport, timers: this.timers };
    return withBridgeClient(link.baseUrl, venue, link.credential, road, call);
  }
}
