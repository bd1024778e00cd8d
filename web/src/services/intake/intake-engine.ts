// The master's intake engine: it joins the order bridge to the engine's platform-order commands. It receives
// what the order streams and their snapshots bring, accepts where the listing asks it to, carries the requests
// that staff record on any device to the bridge and records the outcome, mirrors what the platform did on its
// own, tells the platform of the kitchen's progress, and pays and closes a completed order.
//
// It keeps no state of an order beyond a few sets: everything else is read again from the rows, so a reload or
// a new master picks up where the last left off.

import { readCatalogDocument, sectionsOfBrand } from "@/domain/catalog/document";
import type { CatalogBrand } from "@/domain/catalog/types";
import { knownZone } from "@/domain/date-formats";
import { asFields, parseJson } from "@/domain/documents";
import { paidAtCounter } from "@/domain/external-order/board-order";
import { commandIds, courierCommandId } from "@/domain/external-order/command-ids";
import {
  type AutoAccept,
  autoAcceptOf,
  DEFAULT_PREP_MINUTES,
  readAutoAccept,
  readBridgeUrl,
  readCurrency,
  readEnabled,
  readVenueMap,
  stockSyncKey,
  type VenueMapRow,
} from "@/domain/external-order/intake-config";
import { platformLabel } from "@/domain/external-order/platform-label";
import { platformCapabilities } from "@/domain/external-order/platforms";
import { moneyFormat } from "@/domain/money";
import { moneyText } from "@/domain/money-format";
import { t } from "@/i18n";
import type { CommandPayloads, DeviceProfile, ExternalOrderView, SubmitOutcome } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import type { SettingDeclaration } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { BridgeClient } from "../order-bridge/bridge-client";
import { bridgeFailureText, DeliveryApiError, isOutOfScope } from "../order-bridge/bridge-errors";
import type { BridgeTransport } from "../order-bridge/bridge-http";
import type { BridgeOrder, OrderState, PickedLine, StreamMessage } from "../order-bridge/bridge-order";
import { DeviceSession } from "../order-bridge/device-session";
import { nativeTransport } from "../order-bridge/native-transport";
import { type OpenSocket, openBrowserSocket, type StreamState } from "../order-bridge/order-stream";
import { realTimers, type Timers } from "../order-bridge/timers";
import { BUSY_ENTRY, busyFor, readBusy, withBusy } from "./busy";
import type { IntakeNative } from "./intake-native";
import type { IntakeSignals } from "./intake-signals";
import type { IntakeStore } from "./intake-store";
import { type ListingKind, Listings, listingTypeOf } from "./listings";
import { packedList } from "./packed-list";
import { type BrandContext, brandContext, receivePayload } from "./receive-payload";

type CommandType = keyof CommandPayloads;

/** The engine's own actor: the master's intake service. */
const ACTOR = { deviceId: "master", staffId: "intake-bridge" } as const;

const ENDED: readonly OrderState[] = ["rejected", "cancelled", "failed", "completed"];
const CAUGHT_UP: readonly OrderState[] = ["accepted", "cancelled", "rejected", "picked_up", "completed"];
/** States in which the platform has the order accepted. */
const ACCEPTED_ON_PLATFORM: readonly OrderState[] = [
  "accepted",
  "in_preparation",
  "ready",
  "picked_up",
  "completed",
];
const REVIEW_EVERY_MS = 60_000;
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

interface Running {
  row: VenueMapRow;
  client: BridgeClient;
  session: DeviceSession;
  stream: { close: () => void };
}

interface CatchUp {
  id: string;
  state: OrderState;
  reason?: string;
}

/** A failure of an operation that staff asked for, in their words. */
class IntakeError extends Error {
  override name = "IntakeError";
}

const cut = (text: string) => text.slice(0, MOST_FAILURE_CHARACTERS);
const orderName = (row: Pick<ExternalOrderView, "displayCode" | "id">) => row.displayCode || row.id;

/** Runs `work` for an order unless it is already running for it, as `running` holds; nothing then. */
async function oneAtATime<T>(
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

export class IntakeEngine {
  private readonly native: IntakeNative;
  private readonly store: IntakeStore;
  private readonly signals: IntakeSignals;
  private readonly stockPush: StockPushLink | undefined;
  private readonly transport: BridgeTransport;
  private readonly timers: Timers;
  private readonly openSocket: OpenSocket;
  private readonly listings: Listings;

  private readonly clients = new Map<string, Running>();
  private mappedVenues = new Set<string>();
  private autoAccept: AutoAccept = readAutoAccept(undefined);
  private currency = "";
  /** The venue's zone, whose clock a wanted time is told on; the device's for none. */
  private zone: string | undefined;
  private onNewOrder: NewOrderCallback | undefined;
  private profile: DeviceProfile | undefined;
  private generation = 0;
  private reviewTimer: unknown;
  private catalogs: { brands: string; atMs: number; read: Promise<CatalogBrand[]> } | undefined;

  private readonly arrivedAccepted = new Set<string>();
  private readonly acked = new Set<string>();
  private readonly venueCancelled = new Set<string>();
  private readonly deciding = new Set<string>();
  /** The same order may arrive by the stream and a snapshot at once; it is asked to be accepted once. */
  private readonly autoAccepting = new Set<string>();
  private readonly signalling = new Set<string>();
  private readonly cancelling = new Set<string>();
  private readonly settling = new Map<string, Promise<void>>();
  private readonly preorderReminded = new Set<string>();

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

  // ---- lifecycle

  async start(profile: DeviceProfile | undefined, onNewOrder?: NewOrderCallback): Promise<void> {
    this.profile = profile;
    this.onNewOrder = onNewOrder;
    if (profile?.role !== "master" || this.running()) return;
    const generation = ++this.generation;
    const read = (setting: SettingDeclaration) => this.native.setting(setting);
    const [enabled, bridge, map, autoAccept, currency, zone, credential] = await Promise.all([
      read(venueSettings.intakeEnabled),
      read(venueSettings.intakeBridge),
      read(venueSettings.intakeVenueMap),
      read(venueSettings.intakeAutoAccept),
      read(venueSettings.venueCurrency),
      read(venueSettings.venueTimezone),
      this.native.credential(),
    ]);
    const baseUrl = readBridgeUrl(bridge);
    const rows = readVenueMap(map);
    if (generation !== this.generation) return;
    if (!readEnabled(enabled) || baseUrl === "" || rows.length === 0 || !credential) return;
    this.autoAccept = readAutoAccept(autoAccept);
    this.currency = readCurrency(currency);
    this.zone = knownZone(zone || undefined);
    this.mappedVenues = new Set(rows.map((row) => row.bridgeVenueId));
    this.catalogs = undefined;

    // The engine reads the credential that the connection flow kept; it never enrolls.
    const refusesToSave = "Enroll through the connection flow";
    const store = {
      load: () => this.native.credential(),
      save: () => Promise.reject(new Error(refusesToSave)),
      refusesToSave,
    };
    for (const row of rows) {
      const session = new DeviceSession(baseUrl, store, { transport: this.transport, timers: this.timers });
      const client = new BridgeClient(baseUrl, row.bridgeVenueId, {
        session,
        transport: this.transport,
        timers: this.timers,
        openSocket: this.openSocket,
      });
      const venue = row.bridgeVenueId;
      const stream = client.connect({
        onSnapshot: (orders) => this.guard("snapshot", this.onSnapshot(venue, orders)),
        onEvent: (message) => this.guard(message.type, this.onMessage(venue, message)),
        onStateChange: (state) => this.onStreamState(venue, state),
      });
      if (generation !== this.generation) {
        stream.close();
        session.close();
        return;
      }
      this.clients.set(venue, { row, client, session, stream });
    }
    this.guard("listings", this.refreshListings());
    this.reviewTimer = this.timers.setInterval(() => this.review(), REVIEW_EVERY_MS);
    this.review();
  }

  async stop(): Promise<void> {
    this.generation += 1;
    this.timers.clearInterval(this.reviewTimer);
    this.reviewTimer = undefined;
    for (const { stream, session } of this.clients.values()) {
      stream.close();
      session.close();
    }
    this.clients.clear();
    this.store.clearStreams();
  }

  async restart(): Promise<void> {
    await this.stop();
    await this.start(this.profile, this.onNewOrder);
  }

  running(): boolean {
    return this.clients.size > 0;
  }

  /** What the order's platform allows, as far as this terminal can tell. */
  capabilities(platform: string): { canReject: boolean; acceptDeadline?: boolean } {
    if (!this.running()) return { canReject: false };
    const { canReject, hasAcceptTimeout } = platformCapabilities(platform);
    return { canReject, acceptDeadline: hasAcceptTimeout };
  }

  // ---- what the stream brings

  private onStreamState(venue: string, state: StreamState): void {
    this.store.setStream(venue, state);
    if (state === "live") this.guard("listings", this.refreshListings());
  }

  private async onSnapshot(venue: string, orders: BridgeOrder[]): Promise<void> {
    await Promise.all(
      orders.map(async (order) => {
        if (order.state === "pending") {
          await this.receive(venue, order);
        } else if (order.state === "accepted" && !(await this.native.externalOrder(order.id))) {
          // Accepted by the platform while the stream was down: it still has to reach the kitchen.
          this.arrivedAccepted.add(order.id);
          await this.receive(venue, order);
        } else if (CAUGHT_UP.includes(order.state)) {
          await this.catchUp([{ id: order.id, state: order.state, reason: order.stateReason }]);
        }
        if (!ENDED.includes(order.state) && order.courier) await this.assignCourier(order);
      }),
    );
  }

  private async onMessage(venue: string, message: StreamMessage): Promise<void> {
    switch (message.type) {
      case "order.created":
        if (message.order.state === "accepted") this.arrivedAccepted.add(message.order.id);
        return this.receive(venue, message.order);
      case "order.updated":
        // The courier is looked up whatever became of the update.
        return this.onUpdate(message.orderId, message.state, message.reason).finally(() =>
          this.courierOfUpdated(venue, message.orderId),
        );
      case "venue.alert":
        return this.onAlert(venue, message);
      case "sync.status":
        return this.onSync(venue, message);
      // A deduction among them: it is read with the others when its listing's page opens.
      default:
        return;
    }
  }

  private async onUpdate(id: string, state: OrderState, reason: string | undefined): Promise<void> {
    if (state === "cancelled" || state === "rejected") {
      if (state === "rejected" && this.acked.has(id)) return;
      if (state === "cancelled" && this.venueCancelled.has(id)) return;
      return this.platformCancel(id, state, reason);
    }
    if (state === "accepted") return this.acceptedElsewhere(id);
    if (state === "picked_up" || state === "completed") return this.settle(id, state);
  }

  private async courierOfUpdated(venue: string, id: string): Promise<void> {
    try {
      const listed = await this.clients.get(venue)?.client.listOrders();
      const order = listed?.orders.find((candidate) => candidate.id === id);
      if (order?.courier) await this.assignCourier(order);
    } catch {
      // The next update or snapshot tells the courier again.
    }
  }

  private onAlert(venue: string, alert: Extract<StreamMessage, { type: "venue.alert" }>): void {
    const { platform, kind, status, detectedAt } = alert;
    this.store.setVenueAlert(venue, { platform, kind, status, detectedAt });
    const values = { platform: platformLabel(platform) };
    const storeOpenness = kind === "venue_offline" || kind === "venue_online";
    if (storeOpenness && status === "recovered") {
      this.signals.notice({ tone: "info", title: t("tessaron.intake.alert_resumed", values), seconds: 15 });
      return;
    }
    const description =
      storeOpenness && status === "triggered"
        ? t("tessaron.intake.alert_closed", values)
        : kind === "integration_removed"
          ? t("tessaron.intake.alert_link_ended", values)
          : kind === "menu_refresh_requested"
            ? t("tessaron.intake.alert_menu_wanted", values)
            : `${values.platform}: ${kind} (${status})`;
    this.signals.notice({
      tone: "warning",
      title: t("tessaron.intake.alert_title"),
      description,
      seconds: 15,
    });
  }

  private onSync(venue: string, sync: Extract<StreamMessage, { type: "sync.status" }>): void {
    const key = `${venue}/${sync.platform}`;
    const before = this.store.get().syncStatus[key]?.phase;
    const { platform, phase, counts, lastError, step, serverTime } = sync;
    this.store.setSyncStatus(venue, {
      platform,
      phase,
      at: serverTime,
      ...(counts && { counts }),
      ...(lastError !== undefined && { lastError }),
      ...(step && { step }),
    });
    if (before !== "polling" || (phase !== "idle" && phase !== "error")) return;
    const listing = this.listingsOf(venue).find((candidate) => candidate.platform === platform);
    const name = (typeof listing?.venueName === "string" && listing.venueName.trim()) || venue;
    const where = `${name} · ${platformLabel(platform)}`;
    if (phase === "error") {
      this.signals.notice({
        key,
        tone: "error",
        title: t("tessaron.intake.publication_failed"),
        description: lastError ?? where,
        seconds: 30,
      });
      return;
    }
    const boltStore = platform === "bolt" && listing?.venueType === "store";
    this.signals.notice({
      key,
      tone: "info",
      title: t("tessaron.intake.publication_confirmed"),
      description: boltStore ? `${where} ${t("tessaron.intake.bolt_photo_note")}` : where,
      seconds: 15,
    });
    if (platform === "bolt") this.stockPush?.invalidate(stockSyncKey(venue));
  }

  // ---- receiving

  private async receive(venue: string, order: BridgeOrder): Promise<void> {
    const row = this.clients.get(venue)?.row;
    if (!row) return;
    const payload = receivePayload(order, venue, await this.contextOf(row));
    let outcome: SubmitOutcome;
    try {
      outcome = await this.send("external_order.receive", payload, commandIds.receive(order.id));
    } catch (error) {
      // Dropped: a later snapshot offers the order again while the bridge still has it pending.
      logger.warn("platform order refused", error);
      this.arrivedAccepted.delete(order.id);
      const theirs = (payload.currency ?? "").trim().toUpperCase();
      if (theirs !== "" && this.currency !== "" && theirs !== this.currency) {
        this.signals.notice({
          tone: "error",
          title: t("tessaron.intake.foreign_currency", {
            order: order.displayCode || order.id,
            theirs,
            ours: this.currency,
          }),
          description: t("tessaron.intake.foreign_currency_hint"),
          seconds: 30,
        });
      }
      return;
    }
    const fresh = !outcome.duplicate && outcome.events.length > 0;
    if (fresh) {
      this.onNewOrder?.({
        platform: order.platform,
        displayCode: order.displayCode ?? null,
        flavour: this.listingType(venue, order.platform),
        platformBrand: order.platformBrand ?? null,
      });
    }
    if (this.arrivedAccepted.delete(order.id)) return this.acceptedElsewhere(order.id);
    // A duplicate is an order received before a reload: unless somebody asked already, it still needs its
    // accept, or the platform cancels it.
    await this.autoAcceptOrder(venue, order, payload.scheduledFor ?? undefined);
  }

  private async autoAcceptOrder(venue: string, order: BridgeOrder, scheduledFor: string | undefined) {
    const { enabled, prepTimeMinutes } = autoAcceptOf(this.autoAccept, venue, order.platform);
    if (!enabled) return;
    const what = `${order.platform} ${order.displayCode ?? ""}`.trim();
    await oneAtATime(this.autoAccepting, order.id, async () => {
      try {
        const row = await this.native.externalOrder(order.id);
        if (row?.status !== "pending" || row.decisionRequest) return;
        const busy = busyFor(
          readBusy(await this.native.deviceEntry(BUSY_ENTRY)),
          venue,
          order.platform,
          this.timers.now(),
        );
        const prep = scheduledFor ? undefined : withBusy(prepTimeMinutes, busy);
        await this.requestDecision(order.id, prep);
        const failure = await this.processDecision(order.id);
        if (failure !== undefined) throw new Error(failure);
      } catch (error) {
        this.signals.notice({
          tone: "error",
          title: t("tessaron.intake.auto_accept_failed", { order: what }),
          description: bridgeFailureText(error),
          seconds: 15,
        });
      }
    });
  }

  /** The platform accepted without this terminal: the order is accepted here too, unless somebody asked. */
  private async acceptedElsewhere(id: string): Promise<void> {
    if (this.acked.has(id)) return;
    const row = await this.native.externalOrder(id);
    if (row?.status !== "pending" || row.decisionRequest) return;
    await this.requestDecision(id, undefined);
    await this.processDecision(id);
  }

  private requestDecision(id: string, prepTimeMinutes: number | undefined) {
    return this.send(
      "external_order.request_decision",
      {
        externalOrderId: id,
        action: "accept",
        decisionPoint: "front",
        ...(prepTimeMinutes !== undefined && { prepTimeMinutes }),
      },
      commandIds.requestDecision(),
    );
  }

  private async platformCancel(id: string, state: "cancelled" | "rejected", reason: string | undefined) {
    const row = await this.native.externalOrder(id);
    if (!row) return;
    const neverAccepted = row.status === "pending" && !reason;
    const said = neverAccepted
      ? "unaccepted"
      : reason
        ? `platform ${state} — ${reason}`
        : `platform ${state}`;
    await this.send("external_order.cancel", { externalOrderId: id, reason: said }, commandIds.cancel(id));
    if (!neverAccepted) return;
    this.store.setUnacceptedCancel(row.bridgeVenueId ?? "", row.platform, {
      displayCode: row.displayCode,
      at: new Date(this.timers.now()).toISOString(),
      platformBrand: row.platformBrand,
    });
    const platform = row.platformBrand?.name || platformLabel(row.platform);
    this.signals.notice({
      tone: "warning",
      title: t("tessaron.intake.unaccepted_cancel", { platform, order: orderName(row) }),
      ...(row.platform === "bolt" && {
        description: t("tessaron.intake.unaccepted_cancel_bolt", { platform }),
      }),
      seconds: 30,
    });
  }

  private async catchUp(entries: CatchUp[]): Promise<void> {
    for (const { id, state, reason } of entries) {
      const row = await this.native.externalOrder(id);
      if (!row || (row.status !== "pending" && row.status !== "accepted") || row.lastSyncedState === state)
        continue;
      if (state === "cancelled" || state === "rejected") {
        if (!(state === "rejected" && this.acked.has(id))) await this.platformCancel(id, state, reason);
      } else if (state === "accepted") {
        if (row.status === "pending") await this.acceptedElsewhere(id);
      } else if ((state === "picked_up" || state === "completed") && row.lastSyncedState !== "completed") {
        await this.settle(id, state);
      }
    }
  }

  private async assignCourier(order: BridgeOrder): Promise<void> {
    const { name, phone, etaAt } = order.courier ?? {};
    if (name === undefined && phone === undefined && etaAt === undefined) return;
    await this.send(
      "external_order.courier_assign",
      {
        externalOrderId: order.id,
        ...(name !== undefined && { courierName: name }),
        ...(phone !== undefined && { courierPhone: phone }),
        ...(etaAt !== undefined && { courierEtaAt: etaAt }),
      },
      await courierCommandId(order.id, { name, phone, etaAt }),
    ).catch((error) => logger.warn("courier not recorded", error));
  }

  // ---- decisions and requests

  /**
   * Carries an order's open decision request to the bridge and records the outcome. Answers the failure that
   * was recorded, if any.
   */
  async processDecision(id: string): Promise<string | undefined> {
    return oneAtATime(this.deciding, id, async () => {
      const row = await this.native.externalOrder(id);
      const request = row?.decisionRequest;
      if (row?.status !== "pending" || !request || request.error) return undefined;
      const fail = async (error: string) => {
        await this.send(
          "external_order.decision_failed",
          { externalOrderId: id, requestId: request.requestId, error },
          commandIds.decisionFailed(request.requestId),
        );
        return error;
      };
      if (!this.clientOf(row))
        return this.isUnmapped(row) ? fail(t("tessaron.intake.not_mapped")) : undefined;
      try {
        if (request.action === "accept") await this.accept(row, request.prepTimeMinutes ?? undefined);
        else await this.reject(row, request.reason ?? "");
        return undefined;
      } catch (error) {
        return fail(
          isOutOfScope(error)
            ? t("tessaron.intake.out_of_scope")
            : cut(bridgeFailureText(error)) || t("tessaron.intake.decision_unconfirmed"),
        );
      }
    });
  }

  /** Accepts on the bridge and records it; the kitchen gets its tickets. */
  async accept(row: ExternalOrderView, prepTimeMinutes?: number): Promise<void> {
    const { client } = this.requireClient(row);
    let conflicted = false;
    try {
      await client.acceptOrder(row.id, prepTimeMinutes);
    } catch (error) {
      // Accepted already, by the platform or an earlier attempt: what matters is that it is accepted.
      if (
        !isConflict(error) ||
        !ACCEPTED_ON_PLATFORM.includes((await this.bridgeState(client, row.id)) as OrderState)
      )
        throw error;
      conflicted = true;
    }
    this.acked.add(row.id);
    try {
      await this.send(
        "external_order.accept",
        { externalOrderId: row.id, ...(prepTimeMinutes !== undefined && { prepTimeMinutes }) },
        commandIds.accept(row.id),
      );
    } catch (error) {
      if (!(conflicted && (await this.native.externalOrder(row.id))?.status === "accepted")) throw error;
    }
    try {
      await this.tellState(client, row.id, "in_preparation");
    } catch (error) {
      logger.warn("in preparation not told", error);
    }
  }

  async reject(row: ExternalOrderView, reason: string): Promise<void> {
    const { client } = this.requireClient(row);
    this.acked.add(row.id);
    try {
      await client.rejectOrder(row.id, reason);
    } catch (error) {
      const gone = error instanceof DeliveryApiError && (error.status === 404 || error.code === "not_found");
      if (!gone && !(isConflict(error) && (await this.bridgeState(client, row.id)) === "rejected")) {
        this.acked.delete(row.id);
        throw error;
      }
    }
    await this.send("external_order.reject", { externalOrderId: row.id, reason }, commandIds.reject(row.id));
  }

  async processReadySoon(id: string): Promise<void> {
    return oneAtATime(this.signalling, id, async () => {
      const row = await this.native.externalOrder(id);
      const request = row?.readySoon;
      if (!row || !request || request.sentAt || request.error) return;
      const fail = (error: string) =>
        this.send(
          "external_order.ready_soon_failed",
          { externalOrderId: id, requestId: request.requestId, error },
          commandIds.readySoonFailed(request.requestId),
        );
      const running = await this.clientForRequest(row, fail);
      if (!running) return;
      let sentAt: string;
      try {
        const order = await running.client.signalReadySoon(id);
        sentAt = order.readySoonAt ?? new Date(this.timers.now()).toISOString();
      } catch (error) {
        await fail(cut(bridgeFailureText(error)) || t("tessaron.intake.ready_soon_failed"));
        return;
      }
      await this.send(
        "external_order.ready_soon_sent",
        { externalOrderId: id, requestId: request.requestId, sentAt },
        commandIds.readySoonSent(request.requestId),
      );
    });
  }

  async processCancel(id: string): Promise<void> {
    return oneAtATime(this.cancelling, id, async () => {
      const row = await this.native.externalOrder(id);
      const request = row?.cancelRequest;
      if (row?.status !== "accepted" || !request || request.error) return;
      const fail = (error: string) =>
        this.send(
          "external_order.cancel_failed",
          {
            externalOrderId: id,
            requestId: request.requestId,
            error: cut(error) || t("tessaron.intake.cancel_failed"),
          },
          commandIds.cancelFailed(request.requestId),
        );
      const running = await this.clientForRequest(row, fail);
      if (!running) return;
      const refused = t("tessaron.intake.no_cancel_after_accept", { platform: platformLabel(row.platform) });
      if (!platformCapabilities(row.platform).canCancelAfterAccept) {
        await fail(refused);
        return;
      }
      this.venueCancelled.add(id);
      try {
        await running.client.cancelOrder(id, request.reason);
      } catch (error) {
        if (!(isConflict(error) && (await this.bridgeState(running.client, id)) === "cancelled")) {
          this.venueCancelled.delete(id);
          const unsupported = error instanceof DeliveryApiError && error.code === "unsupported";
          await fail(unsupported ? refused : bridgeFailureText(error));
          return;
        }
      }
      await this.send(
        "external_order.cancel",
        { externalOrderId: id, reason: request.reason },
        commandIds.cancel(id),
      );
    });
  }

  /** Finds the requests left open, by a reload or another master, and carries them. */
  async recoverDecisions(): Promise<void> {
    const open = await this.native.externalOrders(false);
    await Promise.all(
      open
        .filter((row) => row.decisionRequest && !row.decisionRequest.error)
        .map((row) => this.processDecision(row.id)),
    );
    const live = await this.native.liveExternalOrders();
    await Promise.all(
      live
        .filter((row) => row.status === "accepted")
        .flatMap((row) => [
          row.readySoon && !row.readySoon.sentAt && !row.readySoon.error ? this.processReadySoon(row.id) : [],
          row.cancelRequest && !row.cancelRequest.error ? this.processCancel(row.id) : [],
        ])
        .flat(),
    );
  }

  // ---- the kitchen's progress

  async notCollected(row: ExternalOrderView): Promise<void> {
    await this.send(
      "external_order.not_collect",
      { externalOrderId: row.id },
      commandIds.notCollected(row.id),
    );
    if (row.paymentType !== "cash_on_delivery") await this.settle(row.id, "completed");
  }

  async markReady(row: ExternalOrderView): Promise<void> {
    if (row.lastSyncedState === "ready") return;
    const running = this.clientOf(row);
    if (!running) throw new IntakeError(t("tessaron.intake.not_connected_to_bridge"));
    if (row.lastSyncedState !== "in_preparation") {
      await this.tellState(running.client, row.id, "in_preparation");
    }
    const picked = packedList(row, await this.catalogBrands());
    await this.tellState(running.client, row.id, "ready", picked);
  }

  async markPickedUp(row: ExternalOrderView): Promise<void> {
    if (
      paidAtCounter(row) &&
      row.localOrderId &&
      (await this.native.order(row.localOrderId))?.status === "open"
    ) {
      throw new IntakeError(t("tessaron.intake.paid_at_counter_first"));
    }
    const { client } = this.requireClient(row);
    await this.tellState(client, row.id, "picked_up");
    await client.setStatus(row.id, "completed");
    await this.settle(row.id, "completed");
  }

  async markOutForDelivery(row: ExternalOrderView): Promise<void> {
    const { client } = this.requireClient(row);
    await this.tellState(client, row.id, "picked_up");
  }

  async markDelivered(row: ExternalOrderView): Promise<void> {
    const { client } = this.requireClient(row);
    await client.setStatus(row.id, "completed");
    await this.settle(row.id, "completed");
  }

  /**
   * After the kitchen's bump of a local order: once `cooked` finds all of it done, the platform hears that its
   * order is ready. The order is read afresh: a bump may come before the screens have heard of its accept.
   */
  async readyWhenCooked(localOrderId: string, cooked: () => Promise<boolean>): Promise<void> {
    const row = await this.native.externalOrderOfLocal(localOrderId);
    if (row?.status !== "accepted" || !(await cooked())) return;
    await this.markReady(row);
  }

  /** A pickup paid at the counter has left with its customer: the platform is told. */
  async onLocalOrderClosed(localOrderId: string): Promise<void> {
    const row = await this.native.externalOrderOfLocal(localOrderId);
    if (row?.status !== "accepted" || !paidAtCounter(row)) return;
    if (row.lastSyncedState === "picked_up" || row.lastSyncedState === "completed") return;
    const running = this.clientOf(row);
    if (!running) return;
    await this.tellState(running.client, row.id, "picked_up");
    await this.tellState(running.client, row.id, "completed");
  }

  /** Records a state of the platform's; at completed, pays and closes the local order. One at a time per order. */
  settle(id: string, state: string): Promise<void> {
    const before = this.settling.get(id) ?? Promise.resolve();
    const next = before.then(() => this.settleNow(id, state));
    const kept = next.catch(() => {});
    this.settling.set(id, kept);
    void kept.then(() => {
      if (this.settling.get(id) === kept) this.settling.delete(id);
    });
    return next;
  }

  private async settleNow(id: string, state: string): Promise<void> {
    const row = await this.native.externalOrder(id);
    if (!row?.localOrderId || row.status !== "accepted") return;
    await this.syncStatus(id, state);
    if (state !== "completed") return;
    const order = await this.native.order(row.localOrderId);
    if (order?.status !== "open") return;
    const name = orderName(row);
    if (order.paidMinor === 0) {
      if (paidAtCounter(row)) {
        this.signals.notice({
          tone: "warning",
          title: t("tessaron.intake.counter_payment_open", { order: name }),
          seconds: 15,
        });
        return;
      }
      const amountMinor = this.chargedAmount(row);
      const cash = row.paymentType === "cash_on_delivery";
      try {
        await this.send(
          "tender.apply",
          {
            orderId: row.localOrderId,
            method: cash ? "cash" : "platform",
            ...(!cash && { platform: row.platform }),
            amountMinor,
          },
          commandIds.tender(id),
        );
      } catch (error) {
        logger.warn("platform order tender refused", error);
        const money = (minor: number) => moneyText(minor, moneyFormat());
        this.signals.notice({
          tone: "error",
          title: t("tessaron.intake.manual_settle", { order: name }),
          description:
            amountMinor === order.totalMinor
              ? t("tessaron.intake.manual_settle_refused", { amount: money(amountMinor) })
              : t("tessaron.intake.manual_settle_fee_gap", {
                  theirs: money(amountMinor),
                  ours: money(order.totalMinor),
                }),
          seconds: 15,
        });
        return;
      }
    }
    await this.send("order.close", { orderId: row.localOrderId }, commandIds.close(id));
  }

  /** What the platform charged: the basket alone where the platform keeps the customers' fees. */
  private chargedAmount(row: ExternalOrderView): number {
    const listing = Object.values(this.store.get().platformVenues)
      .flat()
      .find((candidate) => candidate.platform === row.platform);
    const feesToPlatform = asFields(listing?.capabilities).customerFeesAccrueTo === "platform";
    return feesToPlatform && (row.itemsTotalMinor ?? 0) > 0
      ? (row.itemsTotalMinor as number)
      : row.totalMinor;
  }

  // ---- reminders

  async remindPreorders(): Promise<void> {
    const nowMs = this.timers.now();
    for (const row of await this.native.liveExternalOrders()) {
      if (!row.scheduledFor || row.status !== "accepted" || this.preorderReminded.has(row.id)) continue;
      if (["ready", "picked_up", "completed"].includes(row.lastSyncedState ?? "")) continue;
      const leadMinutes = row.prepLeadMinutes ?? this.autoAccept.prepTimeMinutes ?? DEFAULT_PREP_MINUTES;
      const wantedMs = Date.parse(row.scheduledFor);
      if (wantedMs - leadMinutes * 60_000 > nowMs) continue;
      this.preorderReminded.add(row.id);
      const values = {
        order: orderName(row),
        time: wantedTime(wantedMs, nowMs, this.zone),
        minutes: leadMinutes,
      };
      const overdue = nowMs > wantedMs;
      this.signals.chime(overdue ? "overdueReminder" : "pendingReminder");
      this.signals.notice({
        tone: overdue ? "warning" : "info",
        title: t(overdue ? "tessaron.intake.preorder_overdue" : "tessaron.intake.preorder_start", values),
        description: t(
          overdue ? "tessaron.intake.preorder_overdue_hint" : "tessaron.intake.preorder_start_hint",
          values,
        ),
        seconds: 30,
      });
    }
  }

  private review(): void {
    this.guard("reminders", this.remindPreorders());
    this.guard("recovery", this.recoverDecisions());
  }

  // ---- listings

  /** Reads each bridge venue's listings into the store and the listing cache. */
  refreshListings(): Promise<void> {
    return this.listings.refresh();
  }

  private listingsOf(venue: string) {
    return this.store.get().platformVenues[venue] ?? [];
  }

  /** Store or restaurant, when the venue's fetched listings of the platform say one kind. */
  private listingType(venue: string, platform: string): ListingKind | undefined {
    return listingTypeOf(this.store.get(), venue, platform);
  }

  // ---- helpers

  private send<Type extends CommandType>(type: Type, payload: CommandPayloads[Type], commandId: string) {
    return this.native.submit({
      commandId,
      type,
      ...ACTOR,
      issuedAt: new Date(this.timers.now()).toISOString(),
      payload,
    });
  }

  /** Tells the platform an order's new state, then records here that it has been told. */
  private async tellState(client: BridgeClient, id: string, state: OrderState, picked?: PickedLine[]) {
    await client.setStatus(id, state, picked);
    await this.syncStatus(id, state);
  }

  private syncStatus(id: string, state: string) {
    return this.send(
      "external_order.status_sync",
      { externalOrderId: id, state },
      commandIds.status(id, state),
    );
  }

  private clientOf(row: Pick<ExternalOrderView, "bridgeVenueId">): Running | undefined {
    if (row.bridgeVenueId) return this.clients.get(row.bridgeVenueId);
    const [only] = this.clients.values();
    return this.clients.size === 1 ? only : undefined;
  }

  private isUnmapped(row: Pick<ExternalOrderView, "bridgeVenueId">): boolean {
    return Boolean(row.bridgeVenueId) && !this.mappedVenues.has(row.bridgeVenueId as string);
  }

  /**
   * The client that carries a request of staff's. Without one nothing is sent: the request of an order whose venue
   * is not mapped fails at once, while one whose bridge is only out of reach is left as it stands.
   */
  private async clientForRequest(
    row: ExternalOrderView,
    fail: (error: string) => Promise<unknown>,
  ): Promise<Running | undefined> {
    const running = this.clientOf(row);
    if (!running && this.isUnmapped(row)) await fail(t("tessaron.intake.not_mapped"));
    return running;
  }

  private requireClient(row: ExternalOrderView): Running {
    const running = this.clientOf(row);
    if (running) return running;
    throw new IntakeError(
      t(this.isUnmapped(row) ? "tessaron.intake.not_mapped" : "tessaron.intake.not_connected"),
    );
  }

  /** The bridge's state of an order now, from the venue's order list. */
  private async bridgeState(client: BridgeClient, id: string): Promise<string | undefined> {
    const { orders } = await client.listOrders();
    return orders.find((order) => order.id === id)?.state;
  }

  private catalogBrands(): Promise<CatalogBrand[]> {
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

  private async contextOf(row: VenueMapRow): Promise<BrandContext> {
    return brandContext(row, await this.catalogBrands());
  }

  /** A failure in the background is logged; the stream and the timers go on. */
  private guard(what: string, work: Promise<unknown>): void {
    work.catch((error) => logger.warn(`order intake: ${what} failed`, error));
  }
}

function isConflict(error: unknown): boolean {
  return error instanceof DeliveryApiError && error.code === "conflict";
}

/** "Today 18:30", "Tomorrow 09:00", or the date and time further off, on the clock of `timeZone`. */
function wantedTime(wantedMs: number, nowMs: number, timeZone: string | undefined): string {
  const wanted = new Date(wantedMs);
  const time = wanted.toLocaleTimeString(undefined, { hour: "2-digit", minute: "2-digit", timeZone });
  const calendar = new Intl.DateTimeFormat("en-CA", { timeZone });
  const dayOf = (ms: number) => Date.parse(calendar.format(ms)) / 86_400_000;
  const days = dayOf(wantedMs) - dayOf(nowMs);
  if (days === 0) return t("tessaron.intake.day_today", { time });
  if (days === 1) return t("tessaron.intake.day_tomorrow", { time });
  if (days === -1) return t("tessaron.intake.day_yesterday", { time });
  return wanted.toLocaleString(undefined, { dateStyle: "medium", timeStyle: "short", timeZone });
}
