// The settings that say what the venue is. They are published from the back office or, without one, from
// `venue.local` at every start, so they are read here and changed only through `saveVenueIdentity`.

import type { Legal, VenueBrand } from "@/native/bindings.gen";
import { type Kept, readSetting, type TextSetting } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { asText } from "../json-readers";
import {
  declaredSetting,
  defineSetting,
  documentSetting,
  integerSetting,
  type ReadOnlySetting,
  textSetting,
} from "../settings";
import type { Brand } from "./brands";
import { readOpeningHours } from "./opening-hours";

export interface PaymentAccount {
  id: string;
  label?: string;
  bankName?: string;
  account?: string;
  currency?: string;
  /** Lines printed under the account. */
  extra?: string[];
}

/** Of `venue.legalEntity` the engine reads whether the venue pays VAT; the rest is printed. */
export interface LegalEntity extends Legal {
  name?: string;
  nameI18n?: Record<string, string>;
  companyId?: string;
  address?: string;
  addressI18n?: Record<string, string>;
  phone?: string;
  paymentAccounts?: PaymentAccount[];
}

export interface Address {
  line1: string;
  line2?: string;
  city?: string;
  postcode?: string;
  region?: string;
  instructions?: string;
  phone?: string;
}

export interface Addresses {
  trading?: Address;
  deliveries?: Address;
}

export const DEFAULT_ROLLOVER_HOUR = 6;

const readOnly = <T>(setting: ReadOnlySetting<T>) => setting;

const codeSetting = (setting: TextSetting, fallback: string) =>
  defineSetting(setting, (text) => readSetting(setting, text)?.trim().toUpperCase() || fallback, String);

/** The front end shows the business date by a rollover within the day. */
const rolloverHour = declaredSetting(venueSettings.businessDateRolloverHour);
const DAY_HOURS = { min: 0, max: 23 };

function readBrands(stored: readonly Kept<VenueBrand>[]): Brand[] {
  return stored.flatMap((brand) => {
    const slug = asText(brand.slug);
    return slug ? [{ ...(brand as Brand), slug, name: asText(brand.name) ?? slug }] : [];
  });
}

export const venue = {
  name: readOnly(textSetting(venueSettings.venueName)),
  /** An IANA zone name, or empty. */
  timezone: readOnly(textSetting(venueSettings.venueTimezone)),
  /** An ISO 3166 code, or empty. */
  country: readOnly(codeSetting(venueSettings.venueCountry, "")),
  currency: readOnly(codeSetting(venueSettings.venueCurrency, "USD")),
  currencyDigits: readOnly(integerSetting(venueSettings.venueCurrencyDigits)),
  vatRateBp: readOnly(integerSetting(venueSettings.venueVatRateBp)),
  legalEntity: readOnly(
    documentSetting(venueSettings.venueLegalEntity, (stored, isStored): LegalEntity | undefined =>
      isStored ? (stored as LegalEntity) : undefined,
    ),
  ),
  addresses: readOnly(
    documentSetting(venueSettings.venueAddresses, (stored, isStored) =>
      isStored ? (stored as Addresses) : undefined,
    ),
  ),
  rolloverHour: readOnly(
    defineSetting(
      rolloverHour,
      (text) => {
        const hour = rolloverHour.parse(text);
        return hour >= DAY_HOURS.min && hour <= DAY_HOURS.max ? hour : DEFAULT_ROLLOVER_HOUR;
      },
      rolloverHour.print,
    ),
  ),
  /** Empty when the venue has not recorded its hours. */
  openingHours: readOnly(documentSetting(venueSettings.openingHours, readOpeningHours)),
  brands: readOnly(documentSetting(venueSettings.brands, readBrands)),
  channels: readOnly(
    documentSetting(venueSettings.channels, (channels) =>
      channels.filter((channel) => channel.trim() !== ""),
    ),
  ),
  dayparts: readOnly(documentSetting(venueSettings.dayparts, (dayparts) => dayparts)),
};
