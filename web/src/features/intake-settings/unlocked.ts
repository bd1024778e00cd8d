import type { ListingRecord } from "@/services/order-bridge/bridge-client";

/** A bridge venue that an enrollment, or the account, names, with its listings or why they could not be read. */
export interface FoundVenue {
  venueId: string;
  venueName?: string;
  listings?: ListingRecord[];
  error?: string;
}

/** What a connect, or "Venues at this site", found, waiting for the brands to be picked. */
export interface Unlocked {
  baseUrl: string;
  venues: FoundVenue[];
  locationId?: string;
  /** From "Venues at this site": each venue starts from its saved row. */
  fromSite: boolean;
}
