// The venue's Revenue Service settings, as the drain and the screens read them.

import { venueSettings } from "@/native/settings.gen";
import { wallClockAt, zoneOf } from "../external-order/zone-clock";
import { getSetting, storedText, textSetting } from "../settings";
import { venue } from "../venue/settings";
import { readWaybillDefaults, type WaybillDefaults } from "./drafts";

export const deliveryTransType = textSetting(venueSettings.b2bDeliveryTransType);
export const waybillDefaultsKey = venueSettings.b2bWaybillDefaults;

export interface B2bSettings {
  enabled: boolean;
  country: string;
  currency: string;
  vatRateBp: number;
  deliveryTransType: string;
  waybillDefaults: WaybillDefaults;
}

export function readB2bSettings(): B2bSettings {
  return {
    enabled: storedText(venueSettings.b2bEnabled)?.trim() === "true",
    country: (storedText(venueSettings.venueCountry) ?? "").trim().toUpperCase(),
    currency: (storedText(venueSettings.venueCurrency) ?? "").trim().toUpperCase(),
    vatRateBp: Number(getSetting(venue.vatRateBp)) || 0,
    deliveryTransType: getSetting(deliveryTransType),
    waybillDefaults: readWaybillDefaults(storedText(waybillDefaultsKey)),
  };
}

/** Countries whose revenue service the venue can speak to. */
const B2B_COUNTRIES = ["GE"] as const;

export function hasCountryModule(country: string): boolean {
  return (B2B_COUNTRIES as readonly string[]).includes(country);
}

/** On, in Georgia, in lari. */
export function isB2bInForce({ enabled, country, currency }: B2bSettings): boolean {
  return enabled && country === "GE" && currency === "GEL";
}

/** Today on the venue's own calendar: in Georgia the UTC date is still yesterday's until four in the morning. */
export function venueToday(now = Date.now()): string {
  return wallClockAt(zoneOf(getSetting(venue.timezone)), now).date;
}
