// The commission terms that staff enter from their contracts, and the campaigns they declare: how the stored
// documents read, and how a percentage typed into a form becomes basis points.

import { isCalendarDate } from "@/domain/calendar";
import { asFields, asList, asText, isFields } from "@/domain/documents";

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

function readTerm(value: unknown): CommissionTerms | undefined {
  if (!isFields(value)) return undefined;
  const { from, rateBp, base, vatOnCommissionBp, perOrderMinor, pickupRateBp, note } = value;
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
export function readCommissionTerms(stored: unknown): Record<string, CommissionTerms[]> {
  const terms: Record<string, CommissionTerms[]> = {};
  for (const [key, list] of Object.entries(asFields(stored))) {
    const kept = asList(list).flatMap((entry) => readTerm(entry) ?? []);
    if (kept.length > 0) terms[key] = kept.sort((a, b) => a.from.localeCompare(b.from));
  }
  return terms;
}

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

const hour = (value: unknown) =>
  typeof value === "number" && Number.isInteger(value) && value >= 0 && value <= 24 ? value : undefined;

function readCampaign(value: unknown): DeclaredCampaign | undefined {
  if (!isFields(value)) return undefined;
  const id = asText(value.id);
  const listingKey = asText(value.listingKey);
  const { from, to } = value;
  if (!id || !UUID.test(id) || !listingKey?.includes("::")) return undefined;
  if (!isCalendarDate(from) || !isCalendarDate(to) || from > to) return undefined;
  const weekdays = [
    ...new Set(
      asList(value.weekdays).filter(
        (day): day is number => typeof day === "number" && Number.isInteger(day) && day >= 0 && day <= 6,
      ),
    ),
  ].sort((a, b) => a - b);
  const startHour = hour(value.startHour);
  const endHour = hour(value.endHour);
  const hours = startHour !== undefined && endHour !== undefined && startHour < endHour;
  return {
    id,
    listingKey,
    from,
    to,
    weekdays,
    ...(hours && { startHour, endHour }),
    description: asText(value.description) ?? "",
  };
}

/** `intake.campaigns`; invalid entries are dropped. */
export function readCampaigns(stored: unknown): DeclaredCampaign[] {
  return asList(stored).flatMap((entry) => readCampaign(entry) ?? []);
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
