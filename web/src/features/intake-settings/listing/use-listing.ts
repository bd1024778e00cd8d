// One listing as its page sees it: its row of the listing statuses, its details, the brand its orders book to,
// and the calls of its bridge venue.

import { useMemo } from "react";
import { listings } from "@/services/intake/intake-service";
import { intakeStore } from "@/services/intake/intake-store";
import type { ListingRow } from "@/services/intake/listing-status";
import type { BridgeClient } from "@/services/order-bridge/bridge-client";
import { withVenueClient } from "../bridge";
import { listingDetails } from "../listing-record";
import { useListingRows } from "../listing-rows";
import { useStoredDraft } from "../use-intake";

export interface ListingView {
  row: ListingRow;
  details: ReturnType<typeof listingDetails>;
  brand: string;
  /** Calls the listing's bridge venue. */
  call<T>(work: (client: BridgeClient, platform: string) => Promise<T>): Promise<T>;
  /** Reads the listings again; false when this listing's venue could not be read. */
  refresh(): Promise<boolean>;
}

/** What each part of a listing's page is given. */
export interface ListingPart {
  view: ListingView;
}

export function useListing(key: string): ListingView | undefined {
  const { venueMap } = useStoredDraft();
  const rows = useListingRows(venueMap);
  const row = rows.find((each) => each.key === key);
  const mapRow = venueMap.find((each) => each.bridgeVenueId === row?.bridgeVenueId);
  return useMemo(() => {
    if (!row) return undefined;
    return {
      row,
      details: listingDetails(row.listing.record),
      brand: mapRow?.fallbackBrand ?? "",
      call: (work) => withVenueClient(row.bridgeVenueId, (client) => work(client, row.platform)),
      refresh: async () => {
        await listings.refresh();
        return intakeStore.get().platformVenueErrors[row.bridgeVenueId] === undefined;
      },
    };
  }, [row, mapRow]);
}
