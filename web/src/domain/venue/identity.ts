// The identity of a venue that follows no back office: the document `venue.local`.

import type { VenueIdentity as StoredIdentity } from "@/native/bindings.gen";
import type { Kept } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { asText } from "../json-readers";
import { unlessEmpty } from "../lists";
import type { Daypart } from "../pricing/dayparts";
import { change, documentSetting, getSetting, saveSettings } from "../settings";
import type { Brand } from "./brands";
import type { WeeklyRange } from "./opening-hours";
import { type Addresses, type LegalEntity, venue } from "./settings";

export interface VenueIdentity {
  venueName: string;
  currency: string;
  country?: string;
  timezone?: string;
  vatRateBp: number;
  /** At least one. */
  brands: Brand[];
  channels?: string[];
  dayparts?: Daypart[];
  businessDateRolloverHour?: number;
  openingHours?: WeeklyRange[];
  legalEntity?: LegalEntity;
  addresses?: Addresses;
}

export const HOUSE_BRAND: Brand = { slug: "house", name: "House" };

/** Without a list of brands, what is stored is no identity. */
function asIdentity(stored: Kept<StoredIdentity> | null | undefined): VenueIdentity | undefined {
  return stored?.brands ? (stored as VenueIdentity) : undefined;
}

export const localIdentity = documentSetting(venueSettings.venueLocal, (stored) => asIdentity(stored));

/** The venue's own identity, set aside when a back office took over. */
export const preservedIdentity = documentSetting(venueSettings.venueLocalPreserved, (stored) => {
  const identity = asIdentity(stored.identity);
  return identity && { savedAt: asText(stored.savedAt) ?? "", identity };
});

/** The identity as it was last published, by whichever side. */
export function publishedIdentity(): VenueIdentity {
  return {
    venueName: getSetting(venue.name),
    currency: getSetting(venue.currency),
    country: getSetting(venue.country) || undefined,
    timezone: getSetting(venue.timezone) || undefined,
    vatRateBp: getSetting(venue.vatRateBp),
    brands: unlessEmpty(getSetting(venue.brands)) ?? [HOUSE_BRAND],
    channels: unlessEmpty(getSetting(venue.channels)),
    dayparts: unlessEmpty(getSetting(venue.dayparts)),
    businessDateRolloverHour: getSetting(venue.rolloverHour),
    openingHours: unlessEmpty(getSetting(venue.openingHours)),
    legalEntity: getSetting(venue.legalEntity),
    addresses: getSetting(venue.addresses),
  };
}

export function readVenueIdentity(): VenueIdentity {
  return getSetting(localIdentity) ?? publishedIdentity();
}

export async function preserveVenueIdentity(): Promise<void> {
  const identity = getSetting(localIdentity);
  if (identity)
    await saveSettings(change(preservedIdentity, { savedAt: new Date().toISOString(), identity }));
}

/** Makes the preserved identity the venue's own again; nothing when there is none. */
export async function restoreVenueIdentity(): Promise<VenueIdentity | undefined> {
  const identity = getSetting(preservedIdentity)?.identity;
  if (identity) await saveSettings(change(localIdentity, identity), change(preservedIdentity, undefined));
  return identity;
}
