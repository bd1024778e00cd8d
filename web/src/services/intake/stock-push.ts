// Automatic stock for Bolt Food store listings: the master reads the free stock of every mapped catalog item,
// turns it into the platform's units and sends the list whenever it changed, and at least every five minutes.

import { create, type StoreApi, type UseBoundStore } from "zustand";
import { allItems, readCatalogDocument, sectionsOfBrand } from "@/domain/catalog/document";
import type { CatalogSection } from "@/domain/catalog/types";
import {
  printStockSwitch,
  readBridgeUrl,
  readEnabled,
  readInventoryOn,
  readStockSwitch,
  readVenueMap,
  stockSyncKey,
  stockSyncSetting,
} from "@/domain/external-order/intake-config";
import { freeStockMilli } from "@/domain/external-order/menu-publish";
import { parseJson } from "@/domain/json-readers";
import { t } from "@/i18n";
import type { StockUnitView } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import type { SettingDeclaration } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { type BridgeClient, withBridgeClient } from "../order-bridge/bridge-client";
import { bridgeFailureText } from "../order-bridge/bridge-errors";
import type { BridgeTransport } from "../order-bridge/bridge-http";
import { nativeTransport } from "../order-bridge/native-transport";
import { integer, list, nullable, optional, record, text } from "../order-bridge/shapes";
import { realTimers, type Timers } from "../order-bridge/timers";
import type { IntakeNative } from "./intake-native";
import type { IntakeStore } from "./intake-store";

/** One platform item's stock as the platform is told it. */
export interface StockLine {
  sku: string;
  quantity: number;
  quantityUnit?: "g" | "ml";
}

export interface StockMapping {
  externalItemId: string;
  posVariantId: string | null;
}

const mappingsAnswer = record({
  mappings: list(record({ externalItemId: text, posVariantId: nullable(text), updatedAt: optional(text) })),
});
const editAnswer = record({ edited: integer(0) });

const BY_WEIGHT: Record<string, "g" | "ml"> = { kg: "g", l: "ml" };
const BY_SMALL_UNIT: Record<string, "g" | "ml"> = { g: "g", ml: "ml" };

/**
 * The counts pushed to a platform for one brand: for each mapped platform item, the free stock (on hand less
 * reserved) of its catalog item in the platform's units, 0 for an item that is not on sale. An item that was
 * never counted sends nothing. Sorted by sku.
 */
export function pushedStockCounts(
  stock: readonly Pick<StockUnitView, "id" | "onHandMilli" | "reservedMilli">[],
  brand: string,
  sections: readonly CatalogSection[],
  mappings: readonly StockMapping[],
): StockLine[] {
  const items = new Map(allItems(sections).map((item) => [item.id, item]));
  const counted = new Map<string, Omit<StockLine, "sku">>();
  for (const [id, freeMilli] of freeStockMilli(stock, brand)) {
    const item = items.get(id);
    if (!item) continue;
    const unit = item.soldBy ?? "";
    // Thousandths of a kilogram or a litre are grams or millilitres already.
    const weighed = BY_WEIGHT[unit];
    const small = BY_SMALL_UNIT[unit];
    const line = weighed
      ? { quantity: freeMilli, quantityUnit: weighed }
      : small
        ? { quantity: Math.floor(freeMilli / 1000), quantityUnit: small }
        : { quantity: Math.floor(freeMilli / 1000) };
    counted.set(item.id, line);
  }
  const lines = new Map<string, StockLine>();
  for (const { externalItemId, posVariantId } of mappings) {
    const item = posVariantId ? items.get(posVariantId) : undefined;
    const count = item && counted.get(item.id);
    if (externalItemId === "" || !item || !count) continue;
    const onSale = item.inStock !== false && item.active !== false;
    const line = { ...count, sku: externalItemId, ...(!onSale && { quantity: 0 }) };
    const earlier = lines.get(externalItemId);
    if (earlier && (earlier.quantity !== line.quantity || earlier.quantityUnit !== line.quantityUnit)) {
      throw new Error(t("tessaron.intake.stock_conflict", { sku: externalItemId }));
    }
    lines.set(externalItemId, line);
  }
  return [...lines.values()].sort((a, b) => (a.sku < b.sku ? -1 : a.sku > b.sku ? 1 : 0));
}

/** A bridge venue whose Bolt listing takes its stock from this till. */
export interface StockTarget {
  key: string;
  bridgeVenueId: string;
  brand: string;
  baseUrl: string;
}

export type StockResult =
  | { phase: "waiting" }
  | { phase: "sending" }
  | { phase: "idle"; at: string; count: number }
  | { phase: "error"; message: string };

export interface StockPushOptions {
  native: IntakeNative;
  store: IntakeStore;
  transport?: BridgeTransport;
  timers?: Timers;
}

interface Memory {
  sentText?: string;
  sentAtMs?: number;
  changes: number;
  retryAtMs: number;
}

const RESEND_AFTER_MS = 5 * 60_000;
const ROUND_EVERY_MS = 15_000;
const SOON_MS = 2_000;
const RETRY_AFTER_MS = 30_000;
/** The key of a failure of the whole round. */
const WHOLE_ROUND = "*";

export class StockPush {
  /** The last result per target key, for the screens. */
  readonly results: UseBoundStore<StoreApi<Record<string, StockResult>>> = create(() => ({}));
  private readonly native: IntakeNative;
  private readonly store: IntakeStore;
  private readonly transport: BridgeTransport;
  private readonly timers: Timers;
  private readonly memory = new Map<string, Memory>();
  private running = false;
  private generation = 0;
  private inRound = false;
  private rereadWanted = false;
  private next: { timer: unknown; dueMs: number } | undefined;

  constructor(options: StockPushOptions) {
    this.native = options.native;
    this.store = options.store;
    this.transport = options.transport ?? nativeTransport;
    this.timers = options.timers ?? realTimers;
  }

  start(): void {
    this.stop();
    this.running = true;
    this.memory.clear();
    void this.round();
  }

  stop(): void {
    this.running = false;
    this.generation += 1;
    this.cancelNext();
  }

  /** Reads a target (or all) again soon, and resends even an unchanged list. */
  invalidate(key?: string): void {
    if (!this.running) return;
    for (const [known, memory] of this.memory) {
      if (key !== undefined && known !== key) continue;
      memory.sentText = undefined;
      memory.changes += 1;
    }
    if (key !== undefined && !this.memory.has(key)) this.memory.set(key, { changes: 1, retryAtMs: 0 });
    this.rereadWanted = true;
    if (!this.inRound && !(this.next && this.next.dueMs <= this.timers.now() + SOON_MS))
      this.schedule(SOON_MS);
  }

  /** Switches automatic stock on or off for a bridge venue's Bolt listing; refuses with the reason. */
  async setAutomatic(bridgeVenueId: string, brand: string, on: boolean): Promise<void> {
    const key = stockSyncKey(bridgeVenueId);
    let value = printStockSwitch(bridgeVenueId, undefined);
    if (on) {
      const baseUrl = readBridgeUrl(await this.native.setting(venueSettings.intakeBridge));
      if (baseUrl === "") throw new Error(t("tessaron.intake.stock_not_configured"));
      const row = readVenueMap(await this.native.setting(venueSettings.intakeVenueMap)).find(
        (candidate) => candidate.bridgeVenueId === bridgeVenueId,
      );
      if (row?.brands.length !== 1 || row.brands[0] !== brand)
        throw new Error(t("tessaron.intake.stock_one_brand"));
      if (!readInventoryOn(await this.native.setting(venueSettings.inventoryEnabled)))
        throw new Error(t("tessaron.intake.stock_inventory_off"));
      this.requireBoltStore(bridgeVenueId);
      value = printStockSwitch(bridgeVenueId, { brand, baseUrl });
    }
    await this.native.saveSettings([[key, value]]);
    this.report(key, { phase: "waiting" });
    this.invalidate(key);
  }

  /** The bridge venues whose stock is pushed now. */
  async targets(): Promise<StockTarget[]> {
    const read = (setting: SettingDeclaration) => this.native.setting(setting);
    const [enabled, inventory, bridge, map] = await Promise.all([
      read(venueSettings.intakeEnabled),
      read(venueSettings.inventoryEnabled),
      read(venueSettings.intakeBridge),
      read(venueSettings.intakeVenueMap),
    ]);
    const baseUrl = readBridgeUrl(bridge);
    if (!readEnabled(enabled) || !readInventoryOn(inventory) || baseUrl === "") return [];
    const targets: StockTarget[] = [];
    for (const row of readVenueMap(map)) {
      const [brand] = row.brands;
      if (row.brands.length !== 1 || brand === undefined) continue;
      const setting = stockSyncSetting(row.bridgeVenueId);
      const { key } = setting;
      const on = readStockSwitch(await read(setting));
      if (on?.brand === brand && on.baseUrl === baseUrl)
        targets.push({ key, bridgeVenueId: row.bridgeVenueId, brand, baseUrl });
    }
    return targets;
  }

  /** The lines that a target's listing would be sent now. */
  async readBoltStock(target: StockTarget): Promise<StockLine[]> {
    if (!readInventoryOn(await this.native.setting(venueSettings.inventoryEnabled))) return [];
    const [stock, catalog, mappings] = await Promise.all([
      this.native.stock(),
      this.native.catalog(target.brand),
      this.call(target, (client) =>
        client.bridgeRequest("GET", `${this.listingPath(target)}/mappings`, mappingsAnswer),
      ),
    ]);
    const document = readCatalogDocument(parseJson(catalog));
    if (!document) throw new Error(t("tessaron.intake.stock_unreadable"));
    return pushedStockCounts(stock, target.brand, sectionsOfBrand(document, target.brand), mappings.mappings);
  }

  private async send(target: StockTarget, items: StockLine[]): Promise<void> {
    this.requireBoltStore(target.bridgeVenueId);
    const now = (await this.targets()).find((candidate) => candidate.key === target.key);
    if (!now || now.brand !== target.brand || now.baseUrl !== target.baseUrl)
      throw new Error(t("tessaron.intake.stock_target_changed"));
    await this.call(target, (client) =>
      client.bridgeRequest("PUT", `${this.listingPath(target)}/catalog`, editAnswer, { items }),
    );
  }

  private async round(): Promise<void> {
    if (!this.running) return;
    if (this.inRound) {
      this.rereadWanted = true;
      return;
    }
    const generation = this.generation;
    const current = () => this.running && generation === this.generation;
    this.inRound = true;
    this.rereadWanted = false;
    this.cancelNext();
    try {
      const targets = await this.targets();
      const keys = new Set(targets.map((target) => target.key));
      for (const key of this.memory.keys()) if (!keys.has(key)) this.memory.delete(key);
      for (const target of targets) {
        if (!current()) return;
        await this.roundOf(target, current);
      }
    } catch (error) {
      logger.warn("automatic stock round failed", error);
      this.report(WHOLE_ROUND, { phase: "error", message: bridgeFailureText(error) });
    } finally {
      this.inRound = false;
      if (current()) this.schedule(this.rereadWanted ? SOON_MS : ROUND_EVERY_MS);
    }
  }

  private async roundOf(target: StockTarget, current: () => boolean): Promise<void> {
    const memory = this.memory.get(target.key) ?? { changes: 0, retryAtMs: 0 };
    this.memory.set(target.key, memory);
    if (memory.retryAtMs > this.timers.now()) return;
    const changes = memory.changes;
    try {
      const lines = await this.readBoltStock(target);
      const text = JSON.stringify(lines);
      const sentAtMs = memory.sentAtMs ?? Number.NEGATIVE_INFINITY;
      if (memory.sentText === text && this.timers.now() - sentAtMs < RESEND_AFTER_MS) return;
      if (lines.length > 0) {
        this.report(target.key, { phase: "sending" });
        await this.send(target, lines);
      }
      if (!current()) return;
      // A change while this list was on its way makes it stale: the next round sends again.
      if (memory.changes === changes) {
        memory.sentText = text;
        memory.sentAtMs = this.timers.now();
      }
      memory.retryAtMs = 0;
      const at = new Date(this.timers.now()).toISOString();
      this.report(target.key, { phase: "idle", at, count: lines.length });
    } catch (error) {
      memory.retryAtMs = this.timers.now() + RETRY_AFTER_MS;
      this.report(target.key, { phase: "error", message: bridgeFailureText(error) });
    }
  }

  private requireBoltStore(bridgeVenueId: string): void {
    const bolt = (this.store.get().platformVenues[bridgeVenueId] ?? []).filter(
      (listing) => listing.platform === "bolt",
    );
    const [only] = bolt;
    if (bolt.length !== 1 || only?.venueType !== "store" || only.enabled !== true)
      throw new Error(t("tessaron.intake.stock_bolt_store"));
  }

  private listingPath(target: StockTarget): string {
    return `/delivery/venues/${encodeURIComponent(target.bridgeVenueId)}/platforms/bolt`;
  }

  private async call<T>(target: StockTarget, work: (client: BridgeClient) => Promise<T>): Promise<T> {
    const credential = await this.native.credential();
    if (!credential) throw new Error(t("tessaron.intake.stock_not_configured"));
    const road = { transport: this.transport, timers: this.timers };
    return withBridgeClient(target.baseUrl, target.bridgeVenueId, credential, road, work);
  }

  private schedule(delayMs: number): void {
    this.cancelNext();
    const dueMs = this.timers.now() + delayMs;
    this.next = { dueMs, timer: this.timers.setTimeout(() => void this.round(), delayMs) };
  }

  private cancelNext(): void {
    if (this.next) this.timers.clearTimeout(this.next.timer);
    this.next = undefined;
  }

  private report(key: string, result: StockResult): void {
    this.results.setState({ [key]: result });
  }
}
