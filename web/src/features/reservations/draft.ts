// What the booking dialog holds while it is being filled in, and the fields that it sends.

import { type ResourceKind, startOf } from "@/domain/reservations";
import type { ReservationFields, ReservationResource, ReservationView } from "@/native/bindings.gen";

export interface BookingDraft {
  partyName: string;
  /** "YYYY-MM-DD". */
  date: string;
  /** "HH:MM" when it is a time. */
  time: string;
  /** Digits, as typed. */
  durationMin: string;
  partySize: string;
  resources: ReservationResource[];
  phone: string;
  customerId?: string;
  /** The linked customer's name, as the registry gave it. */
  customerName?: string;
  note: string;
  depositMinor?: number;
  depositNote: string;
}

/** The statuses of a booking that can still be changed. */
export const EDITABLE_STATUSES = ["booked", "seated"];
/** Those that hold their claims, for the overlap warning. */
export const HOLDING_STATUSES = ["booked", "seated"];

const NEW_BOOKING_TIME = "19:00";

export function draftOf({ fields }: ReservationView): BookingDraft {
  const { date, time } = startOf(fields);
  return {
    partyName: fields.partyName,
    date,
    time,
    durationMin: String(fields.durationMin),
    partySize: fields.partySize ? String(fields.partySize) : "",
    resources: fields.resources ?? [],
    phone: fields.phone ?? "",
    customerId: fields.customerId ?? undefined,
    customerName: fields.customerDisplayName ?? undefined,
    note: fields.note ?? "",
    depositMinor: fields.depositMinor ?? undefined,
    depositNote: fields.depositNote ?? "",
  };
}

export function newDraft(seed: {
  date: string;
  time?: string;
  durationMin: number;
  claim?: ReservationResource;
}): BookingDraft {
  return {
    partyName: "",
    date: seed.date,
    time: seed.time ?? NEW_BOOKING_TIME,
    durationMin: String(seed.durationMin),
    partySize: "",
    resources: seed.claim ? [seed.claim] : [],
    phone: "",
    note: "",
    depositNote: "",
  };
}

export const isTimeOfDay = (text: string) => /^([01]\d|2[0-3]):[0-5]\d$/.test(text);

/** A whole number above 0 typed in digits; nothing otherwise. */
export function positiveCount(text: string): number | undefined {
  const trimmed = text.trim();
  if (!/^\d+$/.test(trimmed)) return undefined;
  const count = Number(trimmed);
  return count > 0 && Number.isSafeInteger(count) ? count : undefined;
}

export function isComplete(draft: BookingDraft): boolean {
  return (
    draft.partyName.trim() !== "" &&
    /^\d{4}-\d{2}-\d{2}$/.test(draft.date) &&
    isTimeOfDay(draft.time) &&
    positiveCount(draft.durationMin) !== undefined
  );
}

const unlessBlank = (text: string) => text.trim() || undefined;

/** What is sent: every optional field only when it says something. */
export function fieldsOf(draft: BookingDraft): ReservationFields {
  const partySize = positiveCount(draft.partySize);
  const depositMinor = draft.depositMinor && draft.depositMinor > 0 ? draft.depositMinor : undefined;
  const fields: ReservationFields = {
    partyName: draft.partyName.trim(),
    customerId: draft.customerId,
    phone: unlessBlank(draft.phone),
    partySize,
    startsAt: `${draft.date}T${draft.time}`,
    durationMin: positiveCount(draft.durationMin) ?? 0,
    note: unlessBlank(draft.note),
    depositMinor,
    depositNote: unlessBlank(draft.depositNote),
    resources: draft.resources.length > 0 ? draft.resources : undefined,
  };
  return Object.fromEntries(
    Object.entries(fields).filter(([, value]) => value !== undefined),
  ) as ReservationFields;
}

export function isClaimed(resources: readonly ReservationResource[], kind: ResourceKind, id: string) {
  return resources.some((claim) => claim.resourceKind === kind && claim.resourceId === id);
}

export function toggledClaim(
  resources: readonly ReservationResource[],
  kind: ResourceKind,
  id: string,
): ReservationResource[] {
  return isClaimed(resources, kind, id)
    ? resources.filter((claim) => !(claim.resourceKind === kind && claim.resourceId === id))
    : [...resources, { resourceKind: kind, resourceId: id }];
}
