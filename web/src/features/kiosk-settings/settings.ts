// Settings → Kiosk as the page edits it: read from the stored texts by the same rules as the core, checked by the
// page's tighter limits, and written back in one save.

import { isFields } from "@/base/fields";
import { minuteOf } from "@/domain/calendar";
import {
  type DisplayScale,
  parseDisplayScale,
  parseScreensaverSettings,
  type ScreensaverSettings,
} from "@/domain/kiosk-skin";
import type { SettingChange } from "@/domain/settings";
import type { WeeklyRange } from "@/domain/venue/opening-hours";
import type { OrderKind } from "@/native/bindings.gen";
import type { VenueSettings } from "@/native/settings";
import { venueSettings as keys } from "@/native/settings.gen";

export type KioskKind = "dine_in" | "take_away";
export const KIOSK_KINDS: readonly KioskKind[] = ["dine_in", "take_away"];

export type Texts = Record<string, string>;

export interface KioskSuggestionRule {
  whenCategory: string | null;
  offer: string[];
  timing: "checkout" | "after_add";
  title: Texts;
}

export interface KioskCollectionDraft {
  id: string;
  title: Texts;
  items: string[];
}

export interface KioskDraft {
  payment: "counter" | "kiosk";
  orderTypes: KioskKind[];
  sendAtConfirm: boolean;
  /** As typed, so that a stored "0" shows as it is. */
  maxOpenUnpaid: string;
  idleSeconds: string;
  idleWarning: { enabled: boolean; seconds: number };
  attractText: Texts;
  hours: WeeklyRange[];
  hidden: { categories: string[]; items: string[] };
  featured: string[];
  suggestions: KioskSuggestionRule[];
  collections: KioskCollectionDraft[];
  collectionsOnly: boolean;
  displayScale: DisplayScale;
  screensaver: ScreensaverSettings;
  idleImage: string;
  tileSize: "large" | "compact";
  firstLanguage: string;
}

type Read = (setting: VenueSettings[keyof VenueSettings]) => string | undefined;

function json(text: string | undefined): unknown {
  try {
    return JSON.parse(text ?? "");
  } catch {
    return undefined;
  }
}

/** A "brand/id" key: trimmed, with a "/" neither first nor last. */
function isItemKey(value: unknown): value is string {
  if (typeof value !== "string") return false;
  const key = value.trim();
  const slash = key.indexOf("/");
  return key === value && slash > 0 && slash < key.length - 1;
}

function keys_(value: unknown, most = Number.POSITIVE_INFINITY): string[] {
  if (!Array.isArray(value)) return [];
  const found: string[] = [];
  for (const key of value) {
    const trimmed = typeof key === "string" ? key.trim() : key;
    if (isItemKey(trimmed) && !found.includes(trimmed) && found.length < most) found.push(trimmed);
  }
  return found;
}

function texts(value: unknown): Texts {
  if (!isFields(value)) return {};
  return Object.fromEntries(
    Object.entries(value).filter(
      (entry): entry is [string, string] => typeof entry[1] === "string" && entry[1].trim() !== "",
    ),
  );
}

/** The stored text as it is, so that a value the readers would not take shows and can be mended. */
function wholeText(text: string | undefined, fallback: number): string {
  const trimmed = text?.trim() ?? "";
  return trimmed === "" ? String(fallback) : trimmed;
}

const collectionId = /^[A-Za-z0-9_-]{1,64}$/;

function readCollections(value: unknown): KioskCollectionDraft[] {
  if (!Array.isArray(value)) return [];
  const found: KioskCollectionDraft[] = [];
  for (const entry of value) {
    if (!isFields(entry) || typeof entry.id !== "string" || !collectionId.test(entry.id)) continue;
    if (found.some(({ id }) => id === entry.id) || found.length >= 8) continue;
    const title = texts(entry.title);
    if (Object.keys(title).length === 0) continue;
    found.push({ id: entry.id, title, items: keys_(entry.items, 32) });
  }
  return found;
}

function readSuggestions(value: unknown): KioskSuggestionRule[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((entry): KioskSuggestionRule[] => {
    if (!isFields(entry)) return [];
    const offer = keys_(entry.offer, 3);
    if (offer.length === 0) return [];
    const when = entry.whenCategory;
    const whenCategory =
      typeof when === "string" && (when.includes("/") || when.startsWith("collection:")) ? when : null;
    return [
      {
        whenCategory,
        offer,
        timing: entry.timing === "after_add" ? "after_add" : "checkout",
        title: texts(entry.title),
      },
    ];
  });
}

function readHours(value: unknown): WeeklyRange[] {
  if (!Array.isArray(value)) return [];
  return value
    .filter(
      (row): row is WeeklyRange =>
        isFields(row) &&
        Number.isInteger(row.day) &&
        (row.day as number) >= 0 &&
        (row.day as number) <= 6 &&
        minuteOf(String(row.open)) !== undefined &&
        minuteOf(String(row.close)) !== undefined &&
        row.open !== row.close,
    )
    .map(({ day, open, close }) => ({ day, open, close }))
    .sort((a, b) => a.day - b.day || a.open.localeCompare(b.open));
}

/** The page's draft, read from the stored texts. */
export function readKioskDraft(read: Read): KioskDraft {
  const kinds = json(read(keys.kioskOrderTypes));
  const named = KIOSK_KINDS.filter((kind) => Array.isArray(kinds) && kinds.includes(kind));
  // None named is every kind the venue sells by hand, which the core intersects with what it sells.
  const orderTypes = named.length > 0 ? named : [...KIOSK_KINDS];
  const warning = json(read(keys.kioskIdleWarning));
  const warnSeconds = isFields(warning) ? warning.seconds : undefined;
  const hidden = json(read(keys.kioskHidden));
  return {
    payment: read(keys.kioskPayment)?.trim() === "kiosk" ? "kiosk" : "counter",
    orderTypes,
    sendAtConfirm: read(keys.kioskSendAtConfirm) === "true",
    maxOpenUnpaid: wholeText(read(keys.kioskMaxOpenUnpaid), 5),
    idleSeconds: wholeText(read(keys.kioskIdleSeconds), 90),
    idleWarning: {
      enabled: !(isFields(warning) && warning.enabled === false),
      seconds:
        typeof warnSeconds === "number" &&
        Number.isInteger(warnSeconds) &&
        warnSeconds >= 5 &&
        warnSeconds <= 60
          ? warnSeconds
          : 10,
    },
    attractText: texts(json(read(keys.kioskAttractText))),
    hours: readHours(json(read(keys.kioskHours))),
    hidden: {
      categories: keys_(isFields(hidden) ? hidden.categories : undefined),
      items: keys_(isFields(hidden) ? hidden.items : undefined),
    },
    featured: keys_(json(read(keys.kioskFeatured)), 8),
    suggestions: readSuggestions(json(read(keys.kioskSuggestions))),
    collections: readCollections(json(read(keys.kioskCollections))),
    collectionsOnly: read(keys.kioskCollectionsOnly) === "true",
    displayScale: parseDisplayScale(read(keys.kioskDisplayScale)),
    screensaver: parseScreensaverSettings(read(keys.kioskScreensaver)),
    idleImage: read(keys.kioskIdleImage)?.trim() ?? "",
    tileSize: read(keys.kioskTileSize)?.trim() === "compact" ? "compact" : "large",
    firstLanguage: read(keys.kioskFirstLanguage)?.trim() ?? "",
  };
}

const isWholeWithin = (text: string, least: number, most: number) =>
  /^\d+$/.test(text.trim()) && Number(text) >= least && Number(text) <= most;

/** The keys of the texts of what blocks saving; the hours editor's own problems come beside them. */
export function kioskProblems(draft: KioskDraft, soldByHand: readonly OrderKind[]): string[] {
  const offered = KIOSK_KINDS.filter((kind) => soldByHand.includes(kind));
  const problems: string[] = [];
  if (offered.length > 0 && !draft.orderTypes.some((kind) => offered.includes(kind)))
    problems.push("problem_no_kind");
  if (!isWholeWithin(draft.maxOpenUnpaid, 1, 99)) problems.push("problem_cap");
  if (!isWholeWithin(draft.idleSeconds, 20, 900)) problems.push("problem_idle");
  else if (draft.idleWarning.enabled && draft.idleWarning.seconds >= Number(draft.idleSeconds)) {
    problems.push("problem_idle_warning");
  }
  const collectionBroken = draft.collections.some(
    ({ title, items }) => items.length === 0 || !Object.values(title).some((text) => text.trim() !== ""),
  );
  if (collectionBroken || (draft.collectionsOnly && draft.collections.length === 0))
    problems.push("problem_collections");
  return problems;
}

const trimmedTexts = (value: Texts): Texts =>
  Object.fromEntries(
    Object.entries(value)
      .map(([language, text]) => [language, text.trim()])
      .filter(([, text]) => text !== ""),
  );

/** The pairs one save writes. It never switches the kiosk on or off, and never writes pay at the kiosk. */
export function kioskSaveEntries(draft: KioskDraft): SettingChange[] {
  const entry = (setting: { key: string }, value: unknown): SettingChange => [
    setting.key,
    typeof value === "string" ? value : JSON.stringify(value),
  ];
  const changes: SettingChange[] = [];
  if (draft.payment === "counter") changes.push(entry(keys.kioskPayment, "counter"));
  changes.push(
    entry(
      keys.kioskOrderTypes,
      KIOSK_KINDS.filter((kind) => draft.orderTypes.includes(kind)),
    ),
    entry(keys.kioskSendAtConfirm, String(draft.sendAtConfirm)),
    entry(keys.kioskMaxOpenUnpaid, String(Number(draft.maxOpenUnpaid.trim()))),
    entry(keys.kioskIdleSeconds, String(Number(draft.idleSeconds.trim()))),
    entry(keys.kioskIdleWarning, draft.idleWarning),
    entry(keys.kioskAttractText, trimmedTexts(draft.attractText)),
    entry(keys.kioskHours, draft.hours),
    entry(keys.kioskHidden, draft.hidden),
    entry(keys.kioskFeatured, draft.featured.slice(0, 8)),
    entry(
      keys.kioskSuggestions,
      draft.suggestions
        .map((rule) => ({ ...rule, offer: rule.offer.slice(0, 3), title: trimmedTexts(rule.title) }))
        .filter((rule) => rule.offer.length > 0),
    ),
    entry(
      keys.kioskCollections,
      draft.collections.map((collection) => ({ ...collection, title: trimmedTexts(collection.title) })),
    ),
    entry(keys.kioskCollectionsOnly, String(draft.collectionsOnly)),
    entry(keys.kioskDisplayScale, draft.displayScale),
    entry(keys.kioskScreensaver, draft.screensaver),
    entry(keys.kioskIdleImage, draft.idleImage.trim()),
    entry(keys.kioskTileSize, draft.tileSize),
    entry(keys.kioskFirstLanguage, draft.firstLanguage.trim()),
  );
  return changes;
}
