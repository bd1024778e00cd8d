// The order-intake page's draft: what it reads of the venue's settings, and what a save writes back.

import type { Chime } from "@/domain/chimes";
import {
  type AutoAccept,
  type ChimeSlot,
  chimeOf,
  DEFAULT_ACCEPT_WINDOW_MINUTES,
  DEFAULT_NOT_COLLECTED_MINUTES,
  DEFAULT_PREP_MINUTES,
  readAcceptWindow,
  readAutoAccept,
  readBridgeUrl,
  readNotCollectedMinutes,
  readVenueMap,
  type VenueMapRow,
} from "@/domain/external-order/intake-config";
import type { SettingChange } from "@/domain/settings";
import { venueSettings } from "@/native/settings.gen";

export const CHIME_SLOTS: readonly ChimeSlot[] = [
  "newOrder",
  "newStoreOrder",
  "pendingReminder",
  "overdueReminder",
  "disconnected",
];

export interface ListingAutoAcceptDraft {
  enabled: boolean;
  /** As typed; "" follows the venue. */
  prepMinutes: string;
}

export interface IntakeDraft {
  baseUrl: string;
  venueMap: VenueMapRow[];
  autoAccept: boolean;
  prepMinutes: string;
  /** By listing key. */
  listingAutoAccept: Record<string, ListingAutoAcceptDraft>;
  notCollectedMinutes: string;
  acceptWindowMinutes: string;
  /** By platform id, as typed. */
  acceptWindowByPlatform: Record<string, string>;
  chimes: Record<ChimeSlot, Chime>;
}

/** The keys of the draft, in the order a save writes them. */
const keys = {
  bridge: venueSettings.intakeBridge.key,
  venueMap: venueSettings.intakeVenueMap.key,
  autoAccept: venueSettings.intakeAutoAccept.key,
  chimes: venueSettings.intakeChimes.key,
  acceptWindowByPlatform: venueSettings.intakeAcceptWindowByPlatform.key,
  notCollected: venueSettings.intakeNotCollectedAfterMinutes.key,
  acceptWindow: venueSettings.intakeAcceptWindowMinutes.key,
} as const;

/** A number ≥ 0 as stored text or number; none otherwise. */
function finiteAtLeastZero(value: unknown): number | undefined {
  const number = typeof value === "string" && value.trim() !== "" ? Number(value) : value;
  return typeof number === "number" && Number.isFinite(number) && number >= 0 ? number : undefined;
}

/** The draft of the stored texts, looked up by key. */
export function readDraft(text: (key: string) => string | undefined): IntakeDraft {
  const autoAccept: AutoAccept = readAutoAccept(text(keys.autoAccept));
  const window = readAcceptWindow(text(keys.acceptWindow), text(keys.acceptWindowByPlatform));
  const chimesText = text(keys.chimes);
  return {
    baseUrl: readBridgeUrl(text(keys.bridge)),
    venueMap: readVenueMap(text(keys.venueMap)),
    autoAccept: autoAccept.enabled,
    prepMinutes: String(autoAccept.prepTimeMinutes),
    listingAutoAccept: Object.fromEntries(
      Object.entries(autoAccept.listings).map(([key, listing]) => [
        key,
        { enabled: listing.enabled, prepMinutes: listing.prepTimeMinutes?.toString() ?? "" },
      ]),
    ),
    notCollectedMinutes: String(readNotCollectedMinutes(text(keys.notCollected))),
    acceptWindowMinutes: String(window.defaultMinutes),
    acceptWindowByPlatform: Object.fromEntries(
      Object.entries(window.byPlatform).map(([platform, minutes]) => [platform, String(minutes)]),
    ),
    chimes: Object.fromEntries(CHIME_SLOTS.map((slot) => [slot, chimeOf(chimesText, slot)])) as Record<
      ChimeSlot,
      Chime
    >,
  };
}

/** A number above 0 as typed, to the whole minute; none otherwise. */
function positiveMinutes(text: string): number | undefined {
  const value = text.trim() === "" ? Number.NaN : Math.round(Number(text));
  return Number.isFinite(value) && value > 0 ? value : undefined;
}

function isCompleteRow(row: VenueMapRow): boolean {
  return row.bridgeVenueId.trim() !== "" && row.brands.length > 0 && row.fallbackBrand.trim() !== "";
}

/** The row as it is written: ids and brands trimmed, blanks dropped. */
function writtenRow(row: VenueMapRow): VenueMapRow {
  const brands = row.brands.map((brand) => brand.trim()).filter((brand) => brand !== "");
  return { bridgeVenueId: row.bridgeVenueId.trim(), brands, fallbackBrand: row.fallbackBrand.trim() };
}

export interface DraftSave {
  entries: SettingChange[];
  /** Rows that were left out for want of a brand. */
  dropped: VenueMapRow[];
}

/** What a save writes, in one call and in this order, and the rows it leaves out. */
export function saveOf(draft: IntakeDraft): DraftSave {
  const rows = draft.venueMap.map(writtenRow);
  const kept = rows.filter(isCompleteRow);
  const dropped = draft.venueMap.filter((_, index) => {
    const row = rows[index];
    return row === undefined || !isCompleteRow(row);
  });
  const listings = Object.fromEntries(
    Object.entries(draft.listingAutoAccept).map(([key, { enabled, prepMinutes }]) => {
      const minutes = positiveMinutes(prepMinutes);
      return [key, { enabled, ...(minutes !== undefined && { prepTimeMinutes: minutes }) }];
    }),
  );
  const byPlatform: Record<string, number> = {};
  for (const [platform, text] of Object.entries(draft.acceptWindowByPlatform)) {
    const minutes = finiteAtLeastZero(text);
    if (minutes !== undefined) byPlatform[platform] = Math.round(minutes);
  }
  const baseUrl = draft.baseUrl.trim().replace(/\/+$/, "");
  const entries: SettingChange[] = [
    [keys.bridge, JSON.stringify({ baseUrl })],
    [keys.venueMap, JSON.stringify(kept)],
    [
      keys.autoAccept,
      JSON.stringify({
        enabled: draft.autoAccept,
        prepTimeMinutes: positiveMinutes(draft.prepMinutes) ?? DEFAULT_PREP_MINUTES,
        listings,
      }),
    ],
    [keys.chimes, JSON.stringify(draft.chimes)],
    [keys.acceptWindowByPlatform, JSON.stringify(byPlatform)],
    [keys.notCollected, String(positiveMinutes(draft.notCollectedMinutes) ?? DEFAULT_NOT_COLLECTED_MINUTES)],
    [
      keys.acceptWindow,
      String(finiteAtLeastZero(draft.acceptWindowMinutes) ?? DEFAULT_ACCEPT_WINDOW_MINUTES),
    ],
  ];
  return { entries, dropped };
}

export interface SaveGuard {
  /** Intake is on, configured and enrolled. */
  live: boolean;
  /** Every saved row's stream says that another terminal receives it now. */
  allSavedMoved: boolean;
}

/** Whether the save bar must refuse: a live intake would be left with nothing to receive. */
export function lacksMapping(draft: IntakeDraft, { live, allSavedMoved }: SaveGuard): boolean {
  if (!live) return false;
  if (draft.venueMap.some((row) => isCompleteRow(writtenRow(row)))) return false;
  return !(allSavedMoved && draft.venueMap.length === 0);
}

/** What forgetting writes: the connection goes, the venue's records of what was sent stay. */
export function forgetEntries(): SettingChange[] {
  return [
    [venueSettings.intakeEnabled.key, "false"],
    [keys.bridge, JSON.stringify({ baseUrl: "" })],
    [keys.venueMap, "[]"],
    [keys.autoAccept, JSON.stringify({ enabled: false, prepTimeMinutes: DEFAULT_PREP_MINUTES })],
    [keys.acceptWindowByPlatform, "{}"],
  ];
}
