// What the listing page shows of a listing beyond its status (`readListing` reads that): how the platform
// handles orders, what a terminal may change of the store, and the platform's ids.

import { asFields, asList, asText, isFields } from "@/domain/json-readers";
import type { ListingRecord } from "@/services/order-bridge/bridge-client";

export type ReadySoonMode = "manual" | "with_ready" | "estimated";

export interface ListingDetails {
  capabilities: {
    canReject?: boolean;
    canCancelAfterAccept?: boolean;
    hasAcceptTimeout?: boolean;
    supportsAutoAccept?: boolean;
    supportsScheduledOrders?: boolean;
    supportsReadySoon?: boolean;
    /** `maxMinutes` null is no limit; absent, no prep time on accept. */
    prepTimeOnAccept?: { maxMinutes: number | null };
  };
  supportsCloseReason: boolean;
  canWriteOpeningTimes: boolean;
  openingTimesCarryClosingDay: boolean;
  defaultPrepTime: boolean;
  connectedVia?: string;
  externalIds: Record<string, string>;
  apiCoverage: unknown[];
}

const flag = (value: unknown) => (typeof value === "boolean" ? value : undefined);

export function listingDetails(listing: ListingRecord): ListingDetails {
  const record = listing as Record<string, unknown>;
  const capabilities = asFields(record.capabilities);
  const venue = asFields(record.venueCapabilities);
  const prep = isFields(capabilities.prepTimeOnAccept) ? capabilities.prepTimeOnAccept : undefined;
  const maxMinutes = typeof prep?.maxMinutes === "number" && prep.maxMinutes > 0 ? prep.maxMinutes : null;
  const ids = Object.entries(asFields(record.externalIds)).flatMap(([key, value]) =>
    typeof value === "string" || typeof value === "number" ? [[key, String(value)] as const] : [],
  );
  return {
    capabilities: {
      canReject: flag(capabilities.canReject),
      canCancelAfterAccept: flag(capabilities.canCancelAfterAccept),
      hasAcceptTimeout: flag(capabilities.hasAcceptTimeout),
      supportsAutoAccept: flag(capabilities.supportsAutoAccept),
      supportsScheduledOrders: flag(capabilities.supportsScheduledOrders),
      supportsReadySoon: flag(capabilities.supportsReadySoon),
      ...(prep && { prepTimeOnAccept: { maxMinutes } }),
    },
    supportsCloseReason: venue.supportsCloseReason === true,
    canWriteOpeningTimes: venue.canWriteOpeningTimes === true,
    openingTimesCarryClosingDay: venue.openingTimesCarryClosingDay === true,
    defaultPrepTime: asFields(venue.pace).defaultPrepTime === true,
    connectedVia: asText(asFields(record.connection).via),
    externalIds: Object.fromEntries(ids),
    apiCoverage: asList(record.apiCoverage),
  };
}
