// How this venue takes bookings.

import { runsTableService } from "@/domain/floor";
import type { ResourceKind } from "@/domain/reservations";
import { documentSetting, getSetting, integerSetting, switchSetting } from "@/domain/settings";
import { venueSettings } from "@/native/settings.gen";

export const RESOURCE_KINDS = ["table", "staff"] as const satisfies ResourceKind[];

export const DEFAULT_DURATION_MIN = venueSettings.reservationDurationMinutes.fallback;
export const DEFAULT_SLOT_MIN = venueSettings.reservationSlotMinutes.fallback;

/** The kinds that were stored, in their own order; nothing when the list is absent, unreadable or empty. */
function knownKinds(stored: string[]): ResourceKind[] | undefined {
  const kinds = RESOURCE_KINDS.filter((kind) => stored.includes(kind));
  return kinds.length > 0 ? kinds : undefined;
}

export const bookingOptions = {
  enabled: switchSetting(venueSettings.reservationsEnabled),
  /** The stored choice alone: `bookableKinds` says what stands until there is one. */
  bookableKinds: documentSetting(venueSettings.bookableKinds, knownKinds),
  defaultDurationMin: integerSetting(venueSettings.reservationDurationMinutes),
  slotMin: integerSetting(venueSettings.reservationSlotMinutes),
  /** Deposits are kept as a note of what was taken; no money moves through the till. */
  deposits: switchSetting(venueSettings.reservationDeposits),
};

/** Never empty. A venue that has not chosen books its tables when it serves at them, else its people. */
export function bookableKinds(): ResourceKind[] {
  return getSetting(bookingOptions.bookableKinds) ?? [runsTableService() ? "table" : "staff"];
}
