// How this venue takes bookings.

import { asList, parseJson } from "@/domain/documents";
import { runsTableService } from "@/domain/floor";
import type { ResourceKind } from "@/domain/reservations";
import { defineSetting, getSetting, integerSetting, switchSetting } from "@/domain/settings";

export const RESOURCE_KINDS = ["table", "staff"] as const satisfies ResourceKind[];

export const DEFAULT_DURATION_MIN = 90;
export const DEFAULT_SLOT_MIN = 15;

/** The kinds that were stored, in their own order; nothing when the list is absent, unreadable or empty. */
function readKinds(text: string | undefined): ResourceKind[] | undefined {
  const stored = asList(parseJson(text));
  const kinds = RESOURCE_KINDS.filter((kind) => stored.includes(kind));
  return kinds.length > 0 ? kinds : undefined;
}

export const bookingOptions = {
  enabled: switchSetting("reservations.enabled"),
  /** The stored choice alone: `bookableKinds` says what stands until there is one. */
  bookableKinds: defineSetting("reservations.bookableKinds", readKinds, (kinds) => JSON.stringify(kinds)),
  defaultDurationMin: integerSetting("reservations.defaultDurationMin", {
    fallback: DEFAULT_DURATION_MIN,
    min: 1,
  }),
  slotMin: integerSetting("reservations.slotMin", { fallback: DEFAULT_SLOT_MIN, min: 1 }),
  /** Deposits are kept as a note of what was taken; no money moves through the till. */
  deposits: switchSetting("reservations.deposits"),
};

/** Never empty. A venue that has not chosen books its tables when it serves at them, else its people. */
export function bookableKinds(): ResourceKind[] {
  return getSetting(bookingOptions.bookableKinds) ?? [runsTableService() ? "table" : "staff"];
}
