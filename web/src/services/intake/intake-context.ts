// What the jobs of the intake engine share: the native side, store, signals and timers it was given, the bridge
// clients that run for the mapped venues, the few sets of orders in hand, and the ways of recording a command in
// the engine's name and of reaching an order's bridge client.
//
// It keeps no state of an order beyond those sets: everything else is read again from the rows, so a reload or a
// new master picks up where the last left off.

import { readCatalogDocument, sectionsOfBrand } from "@/domain/catalog/document";
import type { CatalogBrand } from "@/domain/catalog/types";
import { commandIds } from "@/domain/external-order/command-ids";
import { type AutoAccept, readAutoAccept, type VenueMapRow } from "@/domain/external-order/intake-config";
import { parseJson } from "@/domain/json-readers";
import { t } from "@/i18n";
import type { CommandPayloads, ExternalOrderView } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import type { BridgeClient } from "../order-bridge/bridge-client";
import { DeliveryApiError } from "../order-bridge/bridge-errors";
import type { BridgeTransport } from "../order-bridge/bridge-http";
import type { OrderState, PickedLine } from "../order-bridge/bridge-order";
import type { DeviceSession } from "../order-bridge/device-session";
import { nativeTransport } from "../order-bridge/native-transport";
import { type OpenSocket, openBrowserSocket } from "../order-bridge/order-stream";
import { realTimers, type Timers } from "../order-bridge/timers";
import type { IntakeNative } from "./intake-native";
import type { IntakeSignals } from "./intake-signals";
import type { IntakeStore } from "./intake-store";
import { type ListingKind, Listings, listingTypeOf } from "./listings";
import { type BrandContext, brandContext } from "./receive-payload";

type CommandType = keyof CommandPayloads;

/** The engine's own actor: the master's intake service. */
const ACTOR = { deviceId: "master", staffId: "intake-bridge" } as const;

const CATALOG_KEPT_MS = 30_000;
const MOST_FAILURE_CHARACTERS = 1000;

export interface NewOrderAnnouncement {
  platform: string;
  displayCode: string | null;
  flavour: "store" | "restaurant" | undefined;
  platformBrand: { key: string; name?: string | null } | null;
}

export type NewOrderCallback = (order: NewOrderAnnouncement) => void;

/** Asks the stock push to read a bridge venue again. */
export interface StockPushLink {
  invalidate(key?: string): void;
}

export interface IntakeEngineOptions {
  native: IntakeNative;
  store: IntakeStore;
  signals: IntakeSignals;
  stockPush?: StockPushLink;
  transport?: BridgeTransport;
  timers?: Timers;
  openSocket?: OpenSocket;
  /** The listings that the engine keeps fresh; its own over its native side unless given. */
  listings?: Listings;
}

/** The bridge client of one mapped venue, with its session and order stream. */
export interface Running {
  row: VenueMapRow;
  client: BridgeClient;
  session: DeviceSession;
  stream: { close: () => void };
}

/** A failure of an operation that staff asked for, in their words. */
export class IntakeError extends Error {
  override name = "IntakeError";
}

export const cut = (text: string) => text.slice(0, MOST_FAILURE_CHARACTERS);
export const orderName = (row: Pick<ExternalOrderView, "displayCode" | "id">) => row.displayCode || row.id;

export function isConflict(error: unknown): boolean {
  return error instanceof DeliveryApiError && error.code === "conflict";
}

/** Runs `work` for an order unless it is already running for it, as `running` holds; nothing then. */
export async function oneAtATime<T>(
  running: Set<string>,
  id: string,
  work: () => Promise<T>,
): Promise<T | undefined> {
  if (running.has(id)) return undefined;
  running.add(id);
  try {
    return await work();
  } finally {
    running.delete(id);
  }
}

export class IntakeContext {
  readonly native: IntakeNative;
  readonly store: IntakeStore;
  readonly signals: IntakeSignals;
  readonly stockPush: StockPushLink | undefined;
  readonly transport: BridgeTransport;
  readonly timers: Timers;
  readonly openSocket: OpenSocket;
  readonly listings: Listings;

  /** The running clients by bridge venue. */
  readonly clients = new Map<string, Running>();
  mappedVenues = new Set<string>();
  autoAccept: AutoAccept = readAutoAccept(undefined);
  currency = "";
  /** The venue's zone, whose clock a wanted time is told on; the device's for none. */
  zone: string | undefined;
  onNewOrder: NewOrderCallback | undefined;
  private catalogs: { brands: string; atMs: number; read: Promise<CatalogBrand[]> } | undefined;

  /** Orders that arrived accepted by the platform, and still have to be accepted here. */
  readonly arrivedAccepted = new Set<string>();
  /** Orders that this terminal accepted or rejected, whose echo from the platform is its own. */
  readonly acked = new Set<string>();
  /** Orders that the venue cancelled, whose echo from the platform is its own. */
  readonly venueCancelled = new Set<string>();
  readonly deciding = new Set<string>();
  /** The same order may arrive by the stream and a snapshot at once; it is asked to be accepted once. */
  readonly autoAccepting = new Set<string>();
  readonly signalling = new Set<string>();
  readonly cancelling = new Set<string>();
  readonly settling = new Map<string, Promise<void>>();
  readonly preorderReminded = new Set<string>();

  constructor(options: IntakeEngineOptions) {
    this.native = options.native;
    this.store = options.store;
    this.signals = options.signals;
    this.stockPush = options.stockPush;
    this.transport = options.transport ?? nativeTransport;
    this.timers = options.timers ?? realTimers;
    this.openSocket = options.openSocket ?? openBrowserSocket;
    this.listings =
      options.listings ??
      new Listings({
        native: this.native,
        store: this.store,
        transport: this.transport,
        timers: this.timers,
      });
  }

  /** Records a command in the engine's name. */
  send<Type extends CommandType>(type: Type, payload: CommandPayloads[Type], commandId: string) {
    return this.native.submit({
      commandId,
      type,
      ...ACTOR,
      issuedAt: new Date(this.timers.now()).toISOString(),
      payload,
    });
  }

  /** Tells the platform an order's new state, then records here that it has been told. */
  async tellState(client: BridgeClient, id: string, state: OrderState, picked?: PickedLine[]) {
    await client.setStatus(id, state, picked);
    await this.syncStatus(id, state);
  }

  syncStatus(id: string, state: string) {
    return this.send(
      "external_order.status_sync",
      { externalOrderId: id, state },
      commandIds.status(id, state),
    );
  }

  clientOf(row: Pick<ExternalOrderView, "bridgeVenueId">): Running | undefined {
    if (row.bridgeVenueId) return this.clients.get(row.bridgeVenueId);
    const [only] = this.clients.values();
    return this.clients.size === 1 ? only : undefined;
  }

  isUnmapped(row: Pick<ExternalOrderView, "bridgeVenueId">): boolean {
    return Boolean(row.bridgeVenueId) && !this.mappedVenues.has(row.bridgeVenueId as string);
  }

  /**
   * The client that carries a request of staff's. Without one nothing is sent: the request of an order whose venue
   * is not mapped fails at once, while one whose bridge is only out of reach is left as it stands.
   */
  async clientForRequest(
    row: ExternalOrderView,
    fail: (error: string) => Promise<unknown>,
  ): Promise<Running | undefined> {
    const running = this.clientOf(row);
    if (!running && this.isUnmapped(row)) await fail(t("tessaron.intake.not_mapped"));
    return running;
  }

  requireClient(row: ExternalOrderView): Running {
    const running = this.clientOf(row);
    if (running) return running;
    throw new IntakeError(
      t(this.isUnmapped(row) ? "tessaron.intake.not_mapped" : "tessaron.intake.not_connected"),
    );
  }

  /** The bridge's state of an order now, from the venue's order list. */
  async bridgeState(client: BridgeClient, id: string): Promise<string | undefined> {
    const { orders } = await client.listOrders();
    return orders.find((order) => order.id === id)?.state;
  }

  /** The catalogs of the mapped brands, read again after a while or when the brands change. */
  catalogBrands(): Promise<CatalogBrand[]> {
    const brands = [...new Set([...this.clients.values()].flatMap(({ row }) => row.brands))].sort();
    const key = brands.join("\n");
    const nowMs = this.timers.now();
    if (!this.catalogs || this.catalogs.brands !== key || nowMs - this.catalogs.atMs > CATALOG_KEPT_MS) {
      const read = Promise.all(
        brands.map(async (brand) => {
          const document = readCatalogDocument(
            parseJson(await this.native.catalog(brand).catch(() => undefined)),
          );
          return { brand, sections: sectionsOfBrand(document, brand) };
        }),
      );
      this.catalogs = { brands: key, atMs: nowMs, read };
    }
    return this.catalogs.read;
  }

  forgetCatalogs(): void {
    this.catalogs = undefined;
  }

  async brandContextOf(row: VenueMapRow): Promise<BrandContext> {
    return brandContext(row, await this.catalogBrands());
  }

  listingsOf(venue: string) {
    return this.store.get().platformVenues[venue] ?? [];
  }

  /** Store or restaurant, when the venue's fetched listings of the platform say one kind. */
  listingType(venue: string, platform: string): ListingKind | undefined {
    return listingTypeOf(this.store.get(), venue, platform);
  }

  /** Reads each bridge venue's listings into the store and the listing cache. */
  refreshListings(): Promise<void> {
    return this.listings.refresh();
  }

  /** A failure in the background is logged; the stream and the timers go on. */
  guard(what: string, work: Promise<unknown>): void {
    work.catch((error) => logger.warn(`order intake: ${what} failed`, error));
  }
}
