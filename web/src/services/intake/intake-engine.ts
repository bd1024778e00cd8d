// The master's intake engine: it joins the order bridge to the engine's platform-order commands. Each of its jobs
// has a file of its own, and what they share is `intake-context.ts`:
//
//   intake-receive.ts      receives what the order streams and their snapshots bring
//   intake-auto-accept.ts  accepts where the listing asks it to
//   intake-carry.ts        carries the requests that staff record on any device to the bridge, and records the outcome
//   intake-mirror.ts       mirrors what the platform did on its own
//   intake-progress.ts     tells the platform of the kitchen's progress
//   intake-settle.ts       pays and closes a completed order
//   intake-reminders.ts    reminds the kitchen of a pre-order
//
// This file starts and stops it for the mapped venues, and is the face that the screens and the service call.

import { knownZone } from "@/domain/date-formats";
import {
  readAutoAccept,
  readBridgeUrl,
  readCurrency,
  readEnabled,
  readVenueMap,
} from "@/domain/external-order/intake-config";
import { platformCapabilities } from "@/domain/external-order/platforms";
import type { DeviceProfile, ExternalOrderView } from "@/native/bindings.gen";
import type { SettingDeclaration } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { BridgeClient } from "../order-bridge/bridge-client";
import { DeviceSession } from "../order-bridge/device-session";
import {
  accept,
  processCancel,
  processDecision,
  processReadySoon,
  recoverDecisions,
  reject,
} from "./intake-carry";
import { IntakeContext, type IntakeEngineOptions, type NewOrderCallback } from "./intake-context";
import {
  markDelivered,
  markOutForDelivery,
  markPickedUp,
  markReady,
  notCollected,
  onLocalOrderClosed,
  readyWhenCooked,
} from "./intake-progress";
import { streamHandlers } from "./intake-receive";
import { remindPreorders } from "./intake-reminders";
import { settle } from "./intake-settle";

const REVIEW_EVERY_MS = 60_000;

export class IntakeEngine {
  private readonly intake: IntakeContext;
  private profile: DeviceProfile | undefined;
  private generation = 0;
  private reviewTimer: unknown;

  constructor(options: IntakeEngineOptions) {
    this.intake = new IntakeContext(options);
  }

  // ---- lifecycle

  async start(profile: DeviceProfile | undefined, onNewOrder?: NewOrderCallback): Promise<void> {
    const intake = this.intake;
    this.profile = profile;
    intake.onNewOrder = onNewOrder;
    if (profile?.role !== "master" || this.running()) return;
    const generation = ++this.generation;
    const read = (setting: SettingDeclaration) => intake.native.setting(setting);
    const [enabled, bridge, map, autoAccept, currency, zone, credential] = await Promise.all([
      read(venueSettings.intakeEnabled),
      read(venueSettings.intakeBridge),
      read(venueSettings.intakeVenueMap),
      read(venueSettings.intakeAutoAccept),
      read(venueSettings.venueCurrency),
      read(venueSettings.venueTimezone),
      intake.native.credential(),
    ]);
    const baseUrl = readBridgeUrl(bridge);
    const rows = readVenueMap(map);
    if (generation !== this.generation) return;
    if (!readEnabled(enabled) || baseUrl === "" || rows.length === 0 || !credential) return;
    intake.autoAccept = readAutoAccept(autoAccept);
    intake.currency = readCurrency(currency);
    intake.zone = knownZone(zone || undefined);
    intake.mappedVenues = new Set(rows.map((row) => row.bridgeVenueId));
    intake.forgetCatalogs();

    // The engine reads the credential that the connection flow kept; it never enrolls.
    const refusesToSave = "Enroll through the connection flow";
    const store = {
      load: () => intake.native.credential(),
      save: () => Promise.reject(new Error(refusesToSave)),
      refusesToSave,
    };
    for (const row of rows) {
      const { transport, timers, openSocket } = intake;
      const session = new DeviceSession(baseUrl, store, { transport, timers });
      const client = new BridgeClient(baseUrl, row.bridgeVenueId, { session, transport, timers, openSocket });
      const stream = client.connect(streamHandlers(intake, row.bridgeVenueId));
      if (generation !== this.generation) {
        stream.close();
        session.close();
        return;
      }
      intake.clients.set(row.bridgeVenueId, { row, client, session, stream });
    }
    intake.guard("listings", this.refreshListings());
    this.reviewTimer = intake.timers.setInterval(() => this.review(), REVIEW_EVERY_MS);
    this.review();
  }

  async stop(): Promise<void> {
    this.generation += 1;
    this.intake.timers.clearInterval(this.reviewTimer);
    this.reviewTimer = undefined;
    for (const { stream, session } of this.intake.clients.values()) {
      stream.close();
      session.close();
    }
    this.intake.clients.clear();
    this.intake.store.clearStreams();
  }

  async restart(): Promise<void> {
    await this.stop();
    await this.start(this.profile, this.intake.onNewOrder);
  }

  running(): boolean {
    return this.intake.clients.size > 0;
  }

  /** What the order's platform allows, as far as this terminal can tell. */
  capabilities(platform: string): { canReject: boolean; acceptDeadline?: boolean } {
    if (!this.running()) return { canReject: false };
    const { canReject, hasAcceptTimeout } = platformCapabilities(platform);
    return { canReject, acceptDeadline: hasAcceptTimeout };
  }

  private review(): void {
    this.intake.guard("reminders", this.remindPreorders());
    this.intake.guard("recovery", this.recoverDecisions());
  }

  // ---- staff's requests, carried to the bridge

  /**
   * Carries an order's open decision request to the bridge and records the outcome. Answers the failure that
   * was recorded, if any.
   */
  processDecision(id: string): Promise<string | undefined> {
    return processDecision(this.intake, id);
  }

  /** Accepts on the bridge and records it; the kitchen gets its tickets. */
  accept(row: ExternalOrderView, prepTimeMinutes?: number): Promise<void> {
    return accept(this.intake, row, prepTimeMinutes);
  }

  reject(row: ExternalOrderView, reason: string): Promise<void> {
    return reject(this.intake, row, reason);
  }

  processReadySoon(id: string): Promise<void> {
    return processReadySoon(this.intake, id);
  }

  processCancel(id: string): Promise<void> {
    return processCancel(this.intake, id);
  }

  /** Finds the requests left open, by a reload or another master, and carries them. */
  recoverDecisions(): Promise<void> {
    return recoverDecisions(this.intake);
  }

  // ---- the kitchen's progress

  notCollected(row: ExternalOrderView): Promise<void> {
    return notCollected(this.intake, row);
  }

  markReady(row: ExternalOrderView): Promise<void> {
    return markReady(this.intake, row);
  }

  markPickedUp(row: ExternalOrderView): Promise<void> {
    return markPickedUp(this.intake, row);
  }

  markOutForDelivery(row: ExternalOrderView): Promise<void> {
    return markOutForDelivery(this.intake, row);
  }

  markDelivered(row: ExternalOrderView): Promise<void> {
    return markDelivered(this.intake, row);
  }

  /**
   * After the kitchen's bump of a local order: once `cooked` finds all of it done, the platform hears that its
   * order is ready.
   */
  readyWhenCooked(localOrderId: string, cooked: () => Promise<boolean>): Promise<void> {
    return readyWhenCooked(this.intake, localOrderId, cooked);
  }

  /** A pickup paid at the counter has left with its customer: the platform is told. */
  onLocalOrderClosed(localOrderId: string): Promise<void> {
    return onLocalOrderClosed(this.intake, localOrderId);
  }

  /** Records a state of the platform's; at completed, pays and closes the local order. One at a time per order. */
  settle(id: string, state: string): Promise<void> {
    return settle(this.intake, id, state);
  }

  remindPreorders(): Promise<void> {
    return remindPreorders(this.intake);
  }

  /** Reads each bridge venue's listings into the store and the listing cache. */
  refreshListings(): Promise<void> {
    return this.intake.refreshListings();
  }
}
