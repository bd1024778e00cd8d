// The commission terms that staff enter from their contracts, and the campaigns they declare: how the stored
// documents read, and how a percentage typed into a form becomes basis points.

import { isCalendarDate } from "@/domain/calendar";
import {
  change,
  documentSetting,
  getSetting,
  loadSettings,
  type Setting,
  saveSettings,
} from "@/domain/settings";
import type { IntakeCampaign, IntakeCommissionTerms } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";

export const TERM_BASES = ["basketBeforeCampaigns", "basket", "basketNetOfVat"] as const;
export type TermBase = (typeof TERM_BASES)[number];

export interface CommissionTerms {
  /** The first business date they apply to. */
  from: string;
  rateBp: number;
  base: TermBase;
  vatOnCommissionBp: number;
  perOrderMinor: number;
  pickupRateBp?: number;
  note?: string;
}

export interface DeclaredCampaign {
  id: string;
  listingKey: string;
  from: string;
  to: string;
  /** 0 is Monday; empty is every day. */
  weekdays: number[];
  startHour?: number;
  endHour?: number;
  description: string;
}

const wholeAtLeastZero = (value: unknown): value is number =>
  typeof value === "number" && Number.isSafeInteger(value) && value >= 0;

function readTerm(stored: IntakeCommissionTerms): CommissionTerms | undefined {
  const { from, rateBp, base, vatOnCommissionBp, perOrderMinor, pickupRateBp, note } = stored;
  if (!isCalendarDate(from) || !TERM_BASES.includes(base as TermBase)) return undefined;
  if (![rateBp, vatOnCommissionBp, perOrderMinor].every(wholeAtLeastZero)) return undefined;
  if (pickupRateBp !== undefined && !wholeAtLeastZero(pickupRateBp)) return undefined;
  return {
    from,
    rateBp: rateBp as number,
    base: base as TermBase,
    vatOnCommissionBp: vatOnCommissionBp as number,
    perOrderMinor: perOrderMinor as number,
    ...(pickupRateBp !== undefined && { pickupRateBp }),
    ...(typeof note === "string" && note !== "" && { note }),
  };
}

/** `intake.commissionTerms` by listing key, each list sorted by `from`; entries that break a rule are dropped. */
export function readCommissionTerms(
  stored: Readonly<Record<string, readonly IntakeCommissionTerms[]>>,
): Record<string, CommissionTerms[]> {
  const terms: Record<string, CommissionTerms[]> = {};
  for (const [key, list] of Object.entries(stored)) {
    const kept = list.flatMap((entry) => readTerm(entry) ?? []);
    if (kept.length > 0) terms[key] = kept.sort((a, b) => a.from.localeCompare(b.from));
  }
  return terms;
}

export const commissionTerms = documentSetting(venueSettings.intakeCommissionTerms, readCommissionTerms);

/** The terms in force on a business date: the latest whose `from` is not after it. */
export function termsOn(
  list: readonly CommissionTerms[] | undefined,
  date: string,
): CommissionTerms | undefined {
  return list?.filter((terms) => terms.from <= date).at(-1);
}

/** Replaces the entry of the same `from`, sorts, and leaves out the listing when its list is empty. */
export function withTerms(
  all: Record<string, CommissionTerms[]>,
  listingKey: string,
  list: readonly CommissionTerms[],
): Record<string, CommissionTerms[]> {
  const { [listingKey]: _, ...rest } = all;
  if (list.length === 0) return rest;
  return { ...rest, [listingKey]: [...list].sort((a, b) => a.from.localeCompare(b.from)) };
}

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

const hour = (value: number | null | undefined) =>
  typeof value === "number" && value >= 0 && value <= 24 ? value : undefined;

function readCampaign(stored: IntakeCampaign): DeclaredCampaign | undefined {
  const { id, listingKey, from, to, description } = stored;
  if (!id || !UUID.test(id) || !listingKey?.includes("::")) return undefined;
  if (!isCalendarDate(from) || !isCalendarDate(to) || from > to) return undefined;
  const weekdays = [...new Set((stored.weekdays ?? []).filter((day) => day >= 0 && day <= 6))].sort(
    (a, b) => a - b,
  );
  const startHour = hour(stored.startHour);
  const endHour = hour(stored.endHour);
  const hours = startHour !== undefined && endHour !== undefined && startHour < endHour;
  return {
    id,
    listingKey,
    from,
    to,
    weekdays,
    ...(hours && { startHour, endHour }),
    description: description?.trim() ? description : "",
  };
}

/** `intake.campaigns`; invalid entries are dropped. */
export function readCampaigns(stored: readonly IntakeCampaign[]): DeclaredCampaign[] {
  return stored.flatMap((entry) => readCampaign(entry) ?? []);
}

export const declaredCampaigns = documentSetting(venueSettings.intakeCampaigns, readCampaigns);

/** Writes a document anew from a fresh reading, so that what another device stored meanwhile is kept. */
export async function rewriteSetting<T>(setting: Setting<T>, rewrite: (current: T) => T): Promise<void> {
  await loadSettings();
  await saveSettings(change(setting, rewrite(getSetting(setting))));
}

/**
 * A percentage as staff type it: up to three digits with up to two decimals, comma or point, at most 100.
 * In basis points: 12.5 is 1250. None for anything else.
 */
export function percentToBp(text: string): number | undefined {
  const match = /^(\d{1,3})(?:[.,](\d{1,2}))?$/.exec(text.trim());
  if (!match) return undefined;
  const bp = Number(match[1]) * 100 + Number((match[2] ?? "").padEnd(2, "0"));
  return bp <= 10_000 ? bp : undefined;
}
