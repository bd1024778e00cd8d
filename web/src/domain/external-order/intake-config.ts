// The order-intake settings that the intake engine and the stock push read, each by its declaration and then
// by its rules: a document that is missing or does not read gives its default, and a bad entry is dropped while
// the rest is kept.

import type { IntakeVenueRow } from "@/native/bindings.gen";
import { type Kept, keyedSetting, printSetting, readSetting } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { CHIMES, type Chime } from "../chimes";
import { asChoice } from "../json-readers";

/** One storefront of the bridge and the brands its orders book to. */
export interface VenueMapRow {
  bridgeVenueId: string;
  brands: string[];
  fallbackBrand: string;
}

export interface AutoAcceptListing {
  enabled: boolean;
  prepTimeMinutes?: number;
}

export interface AutoAccept {
  enabled: boolean;
  prepTimeMinutes: number;
  /** By listing key. */
  listings: Record<string, AutoAcceptListing>;
}

export const DEFAULT_PREP_MINUTES = 15;

/** A storefront on one platform: "v1::wolt". */
export const listingKey = (bridgeVenueId: string, platform: string) => `${bridgeVenueId}::${platform}`;

/** "v1::wolt" as its bridge venue and platform; nothing for a key without both. */
export function splitListingKey(key: string): { bridgeVenueId: string; platform: string } | undefined {
  const at = key.lastIndexOf("::");
  if (at <= 0) return undefined;
  return { bridgeVenueId: key.slice(0, at), platform: key.slice(at + 2) };
}
/** The same, in the form some documents use: "v1/wolt". */
export const slashKey = (bridgeVenueId: string, platform: string) => `${bridgeVenueId}/${platform}`;

const trimmed = (value: unknown) => (typeof value === "string" ? value.trim() : "");

export function readEnabled(text: string | undefined): boolean {
  return readSetting(venueSettings.intakeEnabled, text);
}

/** The bridge's address without a trailing "/"; "" when there is none. */
export function readBridgeUrl(text: string | undefined): string {
  return trimmed(readSetting(venueSettings.intakeBridge, text).baseUrl).replace(/\/+$/, "");
}

function readRow(row: Kept<IntakeVenueRow>): VenueMapRow | undefined {
  const bridgeVenueId = trimmed(row.bridgeVenueId);
  // An older row named a single brand.
  const named = row.brands ?? (row.brand === undefined ? [] : [row.brand]);
  const brands = named.map(trimmed).filter((brand) => brand !== "");
  const [first] = brands;
  if (bridgeVenueId === "" || first === undefined) return undefined;
  const fallback = trimmed(row.fallbackBrand);
  return { bridgeVenueId, brands, fallbackBrand: brands.includes(fallback) ? fallback : first };
}

/** The venue map, one row per bridge venue. */
export function readVenueMap(text: string | undefined): VenueMapRow[] {
  const rows: { row: VenueMapRow; current: boolean }[] = [];
  for (const entry of readSetting(venueSettings.intakeVenueMap, text)) {
    const row = readRow(entry);
    if (!row) continue;
    const current = !("platform" in entry);
    const index = rows.findIndex((kept) => kept.row.bridgeVenueId === row.bridgeVenueId);
    // Of two rows for one venue the first stays, unless a later one is of the current form.
    if (index < 0) rows.push({ row, current });
    else if (current) rows[index] = { row, current };
  }
  return rows.map(({ row }) => row);
}

const prepMinutes = (value: unknown) =>
  typeof value === "number" && Number.isInteger(value) && value > 0 ? value : undefined;

export function readAutoAccept(text: string | undefined): AutoAccept {
  const stored = readSetting(venueSettings.intakeAutoAccept, text);
  const listings: Record<string, AutoAcceptListing> = {};
  for (const [key, value] of Object.entries(stored.listings ?? {})) {
    const minutes = prepMinutes(value.prepTimeMinutes);
    listings[key] = {
      enabled: value.enabled === true,
      ...(minutes !== undefined && { prepTimeMinutes: minutes }),
    };
  }
  return {
    enabled: stored.enabled === true,
    prepTimeMinutes: prepMinutes(stored.prepTimeMinutes) ?? DEFAULT_PREP_MINUTES,
    listings,
  };
}

/** Whether a listing accepts by itself, and with what prep time. */
export function autoAcceptOf(document: AutoAccept, bridgeVenueId: string, platform: string) {
  const listing = document.listings[listingKey(bridgeVenueId, platform)];
  if (!listing) return { enabled: document.enabled, prepTimeMinutes: document.prepTimeMinutes };
  return { enabled: listing.enabled, prepTimeMinutes: listing.prepTimeMinutes ?? document.prepTimeMinutes };
}

/** The venue's currency code, trimmed and upper case; "" when unset. */
export function readCurrency(text: string | undefined): string {
  return (readSetting(venueSettings.venueCurrency, text) ?? "").trim().toUpperCase();
}

export function readInventoryOn(text: string | undefined): boolean {
  return readSetting(venueSettings.inventoryEnabled, text);
}

/** The setting that switches automatic stock on for a bridge venue's Bolt listing. */
export const stockSyncSetting = (bridgeVenueId: string) =>
  keyedSetting(venueSettings.intakeStockSync, encodeURIComponent(bridgeVenueId), "bolt");

export const stockSyncKey = (bridgeVenueId: string) => stockSyncSetting(bridgeVenueId).key;

export interface StockSwitch {
  brand: string;
  baseUrl: string;
}

/** The stored text that switches a bridge venue's stock on, or off when `on` is none. */
export function printStockSwitch(bridgeVenueId: string, on: StockSwitch | undefined): string {
  return printSetting(stockSyncSetting(bridgeVenueId), on ? { brand: on.brand, baseUrl: on.baseUrl } : null);
}

export function readStockSwitch(text: string | undefined): StockSwitch | undefined {
  const stored = readSetting(venueSettings.intakeStockSync, text);
  return stored?.brand && stored.baseUrl ? { brand: stored.brand, baseUrl: stored.baseUrl } : undefined;
}

/** How long a pending order waits for an answer before the venue counts it late; 0 is no window. */
export interface AcceptWindow {
  defaultMinutes: number;
  byPlatform: Record<string, number>;
}

export const DEFAULT_ACCEPT_WINDOW_MINUTES = 8;

const minutesOf = (value: unknown): number | undefined => {
  const minutes = typeof value === "string" && value.trim() !== "" ? Number(value) : value;
  return typeof minutes === "number" && Number.isFinite(minutes) && minutes >= 0 ? minutes : undefined;
};

/** The whole minutes of each platform whose window differs; one that is not a number of 0 or more is left out. */
function readPlatformWindows(byPlatformText: string | undefined): Record<string, number> {
  const byPlatform: Record<string, number> = {};
  const stored = readSetting(venueSettings.intakeAcceptWindowByPlatform, byPlatformText);
  for (const [platform, value] of Object.entries(stored)) {
    const minutes = minutesOf(value);
    if (minutes !== undefined) byPlatform[platform] = Math.round(minutes);
  }
  return byPlatform;
}

export function readAcceptWindow(
  defaultText: string | undefined,
  byPlatformText: string | undefined,
): AcceptWindow {
  return {
    defaultMinutes: minutesOf(defaultText) ?? DEFAULT_ACCEPT_WINDOW_MINUTES,
    byPlatform: readPlatformWindows(byPlatformText),
  };
}

export interface AnswerDeadline {
  /** ISO time. */
  at: string;
  /** Whether the platform set it or the venue's acceptance window. */
  source: "platform" | "venue";
}

/** What an order's answer deadline is read from. */
export interface AwaitedOrder {
  status: string;
  platform?: string | null;
  acceptDeadline?: string | null;
  receivedAt?: string | null;
}

/**
 * By when a pending order must be answered: the platform's deadline, else the venue's window for the platform;
 * none for an order that is not pending or has no window. A platform deadline that does not read counts as none.
 */
export function answerDeadline(row: AwaitedOrder, window: AcceptWindow): AnswerDeadline | undefined {
  if (row.status !== "pending") return undefined;
  if (row.acceptDeadline && !Number.isNaN(Date.parse(row.acceptDeadline))) {
    return { at: row.acceptDeadline, source: "platform" };
  }
  const minutes = (row.platform ? window.byPlatform[row.platform] : undefined) ?? window.defaultMinutes;
  const receivedMs = row.receivedAt ? Date.parse(row.receivedAt) : Number.NaN;
  if (!(minutes > 0) || Number.isNaN(receivedMs)) return undefined;
  return { at: new Date(receivedMs + minutes * 60_000).toISOString(), source: "venue" };
}

/** Some pending order's answer deadline has passed. */
export function anyOverdue(rows: readonly AwaitedOrder[], window: AcceptWindow, nowMs: number): boolean {
  return rows.some((row) => {
    const deadline = answerDeadline(row, window);
    return deadline !== undefined && Date.parse(deadline.at) <= nowMs;
  });
}

export const DEFAULT_NOT_COLLECTED_MINUTES = 60;

/** How long a ready pickup order waits for its courier before Not collected is offered. */
export function readNotCollectedMinutes(text: string | undefined): number {
  return minutesOf(text) ?? DEFAULT_NOT_COLLECTED_MINUTES;
}

export type ChimeSlot = "newOrder" | "newStoreOrder" | "pendingReminder" | "overdueReminder" | "disconnected";

export const CHIME_DEFAULTS: Record<ChimeSlot, Chime> = {
  newOrder: "chime",
  newStoreOrder: "bell",
  pendingReminder: "ding",
  overdueReminder: "alarm",
  disconnected: "siren",
};

/** The venue's sound for a slot, over its default. */
export function chimeOf(chimesText: string | undefined, slot: ChimeSlot): Chime {
  return asChoice(readSetting(venueSettings.intakeChimes, chimesText)[slot], CHIMES) ?? CHIME_DEFAULTS[slot];
}
