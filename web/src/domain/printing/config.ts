// What the venue says about its documents and its drawer: the branding and profiles of bills and receipts, the
// kitchen ticket, the bag slip and the register's reports. The printers themselves are in `printers.ts`.

import type { PageLayout as StoredPageLayout, DocumentProfile as StoredProfile } from "@/native/bindings.gen";
import { type Kept, readShape } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { asInteger, asText, type Fields } from "../json-readers";
import { documentSetting, getSetting } from "../settings";

export const DRAWER_TRIGGERS = ["cash_tender", "register_open", "register_close"] as const;
export type DrawerTrigger = (typeof DRAWER_TRIGGERS)[number];
/** What an opening of the drawer is recorded as. */
export type DrawerOccasion = DrawerTrigger | "no_sale" | "test";

export interface Drawer {
  /** The printer whose port its cable plugs into. */
  printerId?: string;
  kickOn: DrawerTrigger[];
}

export const drawer = documentSetting(
  venueSettings.drawer,
  (stored, isStored): Drawer | undefined => {
    if (!isStored) return undefined;
    const { kickOn } = stored;
    const triggers = kickOn
      ? DRAWER_TRIGGERS.filter((trigger) => kickOn.includes(trigger))
      : ["cash_tender" as const];
    return { ...stored, printerId: asText(stored.printerId), kickOn: triggers };
  },
  "venue_config drawer does not parse",
);

export const DATE_FORMATS = ["YYYY-MM-DD", "DD.MM.YYYY", "MM/DD/YYYY"] as const;
export const TIME_FORMATS = ["24h", "12h"] as const;
export type DateFormat = (typeof DATE_FORMATS)[number];
export type TimeFormat = (typeof TIME_FORMATS)[number];

/** How an order's documents look, and whether they print by themselves. */
export interface Branding {
  headerLines: string[];
  footerLines: string[];
  /** An image of the venue's image cache. */
  logo?: string;
  locale?: string;
  dateFormat: DateFormat;
  timeFormat: TimeFormat;
  /** "code", "symbol", or anything else for the amount alone. */
  currencyStyle?: string;
  legalEntityLine: "auto" | "never";
  pickupNumber: "auto" | "never";
  /** "page", "a4" or "letter" print bills and receipts as pages. */
  page?: string;
  /** How a page is laid out; read here only for what a bill's payment block needs. */
  pageLayout?: PageLayout;
  printOnClose: boolean;
  printRefund: boolean;
}

export interface PageLayout extends Fields {
  /** The legal entity's accounts that a bill names; all of them when absent. */
  paymentAccountIds?: string[];
  /** A bill is due this many days after it was printed. */
  dueDays?: number;
}

function pageLayoutOf(stored: Kept<StoredPageLayout> | null | undefined): PageLayout | undefined {
  if (!stored) return undefined;
  const { paymentAccountIds, dueDays } = stored;
  // A number of days counts by its whole part.
  const days = dueDays == null ? undefined : Math.floor(dueDays);
  return {
    ...stored,
    paymentAccountIds: paymentAccountIds?.filter((id) => id.trim()) ?? undefined,
    dueDays: asInteger(days, 1, 3650),
  };
}

export interface DocumentProfile extends Branding {
  id: string;
  name: string;
}

/** What the receipt and every profile store of their looks. */
type StoredBranding = Kept<Omit<StoredProfile, "id" | "name">>;

const lines = (stored: readonly string[] | null | undefined) => (stored ?? []).filter((line) => line.trim());

function brandingOf(stored: StoredBranding): Branding {
  return {
    ...stored,
    headerLines: lines(stored.headerLines),
    footerLines: lines(stored.footerLines),
    logo: asText(stored.logo),
    locale: asText(stored.locale),
    dateFormat: stored.dateFormat ?? "YYYY-MM-DD",
    timeFormat: stored.timeFormat ?? "24h",
    currencyStyle: asText(stored.currencyStyle),
    legalEntityLine: stored.legalEntityLine === "never" ? "never" : "auto",
    pickupNumber: stored.pickupNumber === "never" ? "never" : "auto",
    page: asText(stored.page),
    pageLayout: pageLayoutOf(stored.pageLayout),
    printOnClose: stored.printOnClose !== false,
    printRefund: stored.printRefund !== false,
  };
}

/** A branding as the documents page holds it while it is edited, read as a profile's declaration has it. */
export function readBranding(template: unknown): Branding {
  const read = readShape({ kind: "ref", name: "DocumentProfile" }, template ?? {});
  return brandingOf("value" in read ? (read.value as Kept<StoredProfile>) : {});
}

/** The engine reads the receipt's numbering; its looks are the front end's. */
export const receiptBranding = documentSetting(
  venueSettings.receipt,
  (stored) => brandingOf(stored),
  "venue_config receipt does not parse",
);

export const documentProfiles = documentSetting(
  venueSettings.documentProfiles,
  (stored): DocumentProfile[] =>
    stored.flatMap((profile) => {
      const id = asText(profile.id);
      return id ? [{ ...brandingOf(profile), id, name: asText(profile.name) ?? "" }] : [];
    }),
  "venue_config documents.profiles does not parse",
);

const MATCH_SCORES = { platformVenueId: 8, platform: 4, brand: 2, channel: 1 } as const;
type MatchKey = keyof typeof MATCH_SCORES;

export interface ProfileRule {
  match: Partial<Record<MatchKey, string>>;
  profileId: string;
}

export const documentRules = documentSetting(
  venueSettings.documentRules,
  (stored): ProfileRule[] =>
    stored.flatMap(({ profileId, match }) => {
      if (!profileId?.trim()) return [];
      const keys = Object.keys(MATCH_SCORES) as MatchKey[];
      const named = keys.flatMap((key) => {
        const value = match?.[key];
        return value?.trim() ? [[key, value] as const] : [];
      });
      return [{ profileId, match: Object.fromEntries(named) }];
    }),
  "venue_config documents.assign does not parse",
);

/** The order's values that a rule may name. */
export type ProfileMatch = Partial<Record<MatchKey, string | null>>;

/**
 * The branding of an order's documents: the profile that the bill dialog chose, else the one whose rule fits
 * the order best (a rule that names a value the order lacks does not fit; on equal scores the first rule
 * wins), else the venue's own. Whether a receipt prints on close is always the venue's choice.
 */
export function brandingFor(order: ProfileMatch, profileId?: string): Branding {
  const venue = getSetting(receiptBranding);
  const profiles = getSetting(documentProfiles);
  let chosen = profileId;
  if (chosen === undefined) {
    let best = -1;
    for (const rule of getSetting(documentRules)) {
      const keys = Object.keys(rule.match) as MatchKey[];
      if (!keys.every((key) => order[key] != null && order[key] === rule.match[key])) continue;
      const score = keys.reduce((sum, key) => sum + MATCH_SCORES[key], 0);
      if (score > best) [best, chosen] = [score, rule.profileId];
    }
  }
  const profile = profiles.find(({ id }) => id === chosen);
  return profile ? { ...profile, printOnClose: venue.printOnClose } : venue;
}

export interface KitchenSettings {
  locale?: string;
  dateFormat?: DateFormat;
  timeFormat: TimeFormat;
  timeSeconds: boolean;
  buzzer: boolean;
  copies: number;
}

export interface BagSlipSettings {
  enabled: boolean;
  /** Anything but "auto" means that the slip is only printed by hand. */
  printOn: string;
  copies: number;
  locale?: string;
  dateFormat?: DateFormat;
  timeFormat: TimeFormat;
  logo?: string;
  footerLines: string[];
  platformLine: boolean;
  venueNameLine: boolean;
  addressLine: boolean;
  phoneLine: boolean;
  prices: boolean;
}

/** From 1 to 3 copies; 1 when the setting says nothing usable. */
export function copiesOf(value: unknown): number {
  const copies = typeof value === "number" && Number.isFinite(value) ? Math.trunc(value) : 1;
  return Math.min(3, Math.max(1, copies));
}

const text = (value: unknown) => (typeof value === "string" && value.trim() ? value : undefined);

export const kitchenSettings = documentSetting(
  venueSettings.kitchenDocuments,
  (stored): KitchenSettings => ({
    locale: text(stored.locale),
    dateFormat: stored.dateFormat ?? undefined,
    timeFormat: stored.timeFormat ?? "24h",
    timeSeconds: stored.timeSeconds === true,
    buzzer: stored.buzzer === true,
    copies: copiesOf(stored.copies),
  }),
  "venue_config documents.kitchen does not parse",
);

export const bagSlipSettings = documentSetting(
  venueSettings.bagSlip,
  (stored): BagSlipSettings => ({
    enabled: stored.enabled === true,
    printOn: text(stored.printOn) ?? "auto",
    copies: copiesOf(stored.copies),
    locale: text(stored.locale),
    dateFormat: stored.dateFormat ?? undefined,
    timeFormat: stored.timeFormat ?? "24h",
    logo: text(stored.logo),
    footerLines: (stored.footerLines ?? []).filter((line) => text(line) !== undefined),
    platformLine: stored.platformLine === true,
    venueNameLine: stored.venueNameLine === true,
    addressLine: stored.addressLine === true,
    phoneLine: stored.phoneLine === true,
    prices: stored.prices === true,
  }),
  "venue_config documents.bagSlip does not parse",
);

export interface ReportSettings {
  locale?: string;
  legalEntityLine: "auto" | "never";
  signatureLabels: string[];
  /** From 0 to 3 ruled blocks for a note by hand. */
  noteLines: number;
}

export const reportSettings = documentSetting(
  venueSettings.reportDocuments,
  (stored): ReportSettings => {
    const lines = Math.trunc(stored.noteLines ?? 0);
    return {
      locale: stored.locale?.trim() ? stored.locale : undefined,
      legalEntityLine: stored.legalEntityLine === "never" ? "never" : "auto",
      signatureLabels: (stored.signatureLabels ?? []).map((label) => label.trim()).filter(Boolean),
      noteLines: Math.min(3, Math.max(0, asInteger(lines) ?? 0)),
    };
  },
  "venue_config documents.reports does not parse",
);
