// What the intake engine has learnt from the bridge, for the screens that show it: the platform orders, the
// state of each order stream, the latest alerts and catalog syncs, the platforms' cancels of orders nobody
// accepted, and the listings of each bridge venue.

import { create, type StoreApi, type UseBoundStore } from "zustand";
import { slashKey } from "@/domain/external-order/intake-config";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import type { ListingRecord } from "../order-bridge/bridge-client";
import type { StreamState } from "../order-bridge/order-stream";
import { nativeIntake } from "./intake-native";

export interface VenueAlert {
  platform: string;
  kind: string;
  status: string;
  detectedAt: string;
}

export interface SyncStatus {
  platform: string;
  phase: string;
  counts?: Record<string, number | undefined>;
  lastError?: string;
  step?: unknown;
  /** The message's `serverTime`. */
  at: string;
}

export interface UnacceptedCancel {
  displayCode: string | null;
  at: string;
  platformBrand: { key: string; name?: string | null } | null;
}

export interface IntakeState {
  /** The platform orders still in play, as the engine lists them; what has ended is the history's to read. */
  rows: ExternalOrderView[];
  streams: Record<string, StreamState>;
  /** By slash key. */
  venueAlerts: Record<string, VenueAlert>;
  syncStatus: Record<string, SyncStatus>;
  unacceptedCancels: Record<string, UnacceptedCancel>;
  platformVenues: Record<string, ListingRecord[]>;
  platformVenuesAsOf: Record<string, string>;
  platformVenueErrors: Record<string, string>;
  credentialRejected: boolean;
}

/** The operations of the store that the intake engine calls. */
export interface IntakeStore {
  get(): IntakeState;
  /** Reads the rows again; a later refresh overtakes an earlier one. */
  refresh(): Promise<void>;
  setStream(bridgeVenueId: string, state: StreamState): void;
  setVenueAlert(bridgeVenueId: string, alert: VenueAlert): void;
  setSyncStatus(bridgeVenueId: string, status: SyncStatus): void;
  setUnacceptedCancel(bridgeVenueId: string, platform: string, entry: UnacceptedCancel): void;
  dismissUnacceptedCancel(bridgeVenueId: string, platform: string): void;
  setPlatformVenues(bridgeVenueId: string, listings: ListingRecord[], fetchedAt: string): void;
  setPlatformVenueError(bridgeVenueId: string, message: string): void;
  setCredentialRejected(rejected: boolean): void;
  clearPlatformVenues(): void;
  clearStreams(): void;
}

/** Reads the platform orders still in play. */
export type LoadRows = () => Promise<ExternalOrderView[]>;

const empty = (): IntakeState => ({
  rows: [],
  streams: {},
  venueAlerts: {},
  syncStatus: {},
  unacceptedCancels: {},
  platformVenues: {},
  platformVenuesAsOf: {},
  platformVenueErrors: {},
  credentialRejected: false,
});

/** The number of orders waiting for a decision. */
export const pendingCount = (rows: readonly ExternalOrderView[]) =>
  rows.filter((row) => row.status === "pending").length;

/** A store of its own, as a test or a second engine needs. */
export function createIntakeStore(
  loadRows: LoadRows = async () => [],
): IntakeStore & { use: UseBoundStore<StoreApi<IntakeState>> } {
  const use = create<IntakeState>(empty);
  const change = (update: (state: IntakeState) => Partial<IntakeState>) => use.setState(update);
  let reads = 0;
  return {
    use,
    get: use.getState,
    refresh: async () => {
      const read = ++reads;
      try {
        const rows = await loadRows();
        if (read === reads) change(() => ({ rows }));
      } catch (error) {
        // The rows shown stay until a read succeeds.
        logger.warn("could not read the platform orders", error);
      }
    },
    setStream: (venue, state) =>
      change(({ streams }) => {
        // Out of scope holds until the stream is live again or closed.
        const held = streams[venue] === "out_of_scope" && state !== "live" && state !== "closed";
        return held ? {} : { streams: { ...streams, [venue]: state } };
      }),
    setVenueAlert: (venue, alert) =>
      change(({ venueAlerts }) => {
        const key = slashKey(venue, alert.platform);
        const stored = venueAlerts[key];
        if (stored && Date.parse(stored.detectedAt) > Date.parse(alert.detectedAt)) return {};
        return { venueAlerts: { ...venueAlerts, [key]: alert } };
      }),
    setSyncStatus: (venue, status) =>
      change(({ syncStatus }) => ({
        syncStatus: { ...syncStatus, [slashKey(venue, status.platform)]: status },
      })),
    setUnacceptedCancel: (venue, platform, entry) =>
      change(({ unacceptedCancels }) => ({
        unacceptedCancels: { ...unacceptedCancels, [slashKey(venue, platform)]: entry },
      })),
    dismissUnacceptedCancel: (venue, platform) =>
      change(({ unacceptedCancels }) => {
        const { [slashKey(venue, platform)]: _, ...kept } = unacceptedCancels;
        return { unacceptedCancels: kept };
      }),
    setPlatformVenues: (venue, listings, fetchedAt) =>
      change(({ platformVenues, platformVenuesAsOf, platformVenueErrors }) => {
        const { [venue]: _, ...errors } = platformVenueErrors;
        return {
          platformVenues: { ...platformVenues, [venue]: listings },
          platformVenuesAsOf: { ...platformVenuesAsOf, [venue]: fetchedAt },
          platformVenueErrors: errors,
        };
      }),
    setPlatformVenueError: (venue, message) =>
      change(({ platformVenueErrors }) => ({
        platformVenueErrors: { ...platformVenueErrors, [venue]: message },
      })),
    setCredentialRejected: (credentialRejected) => change(() => ({ credentialRejected })),
    clearPlatformVenues: () =>
      change(() => ({ platformVenues: {}, platformVenuesAsOf: {}, platformVenueErrors: {} })),
    clearStreams: () => change(() => ({ streams: {} })),
  };
}

/** The front end's one store. */
export const intakeStore = createIntakeStore(() => nativeIntake.liveExternalOrders());
