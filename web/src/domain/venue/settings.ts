// The settings that say what the venue is. They are published from the back office or, without one, from
// `venue.local` at every start, so they are read here and changed only through `saveVenueIdentity`.

import { asRows, asText, asTexts, isFields } from "../documents";
import { readDayparts } from "../pricing/dayparts";
import { defineSetting, integerSetting, jsonSetting, type ReadOnlySetting, textSetting } from "../settings";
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

export interface LegalEntity {
  name?: string;
  nameI18n?: Record<string, string>;
  companyId?: string;
  /** True unless it is false. */
  vatPayer?: boolean;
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

const codeSetting = (key: string, fallback: string) =>
  defineSetting(key, (text) => text?.trim().toUpperCase() || fallback, String);

const optionalDocument = <T>(key: string) =>
  jsonSetting(key, (stored) => (isFields(stored) ? (stored as T) : undefined));

function readBrands(stored: unknown): Brand[] {
  return asRows(stored).flatMap((row) => {
    const slug = asText(row.slug);
    return slug ? [{ ...row, slug, name: asText(row.name) ?? slug }] : [];
  });
}

export const venue = {
  name: readOnly(textSetting("venue.name")),
  /** An IANA zone name, or empty. */
  timezone: readOnly(textSetting("venue.timezone")),
  /** An ISO 3166 code, or empty. */
  country: readOnly(codeSetting("venue.country", "")),
  currency: readOnly(codeSetting("venue.currency", "USD")),
  currencyDigits: readOnly(integerSetting("venue.currencyDigits", { fallback: undefined, min: 0, max: 4 })),
  vatRateBp: readOnly(integerSetting("venue.vatRateBp", { fallback: 0 })),
  legalEntity: readOnly(optionalDocument<LegalEntity>("venue.legalEntity")),
  addresses: readOnly(optionalDocument<Addresses>("venue.addresses")),
  rolloverHour: readOnly(
    integerSetting("businessDate.rolloverHour", { fallback: DEFAULT_ROLLOVER_HOUR, min: 0, max: 23 }),
  ),
  /** Empty when the venue has not recorded its hours. */
  openingHours: readOnly(jsonSetting("openingHours", readOpeningHours)),
  brands: readOnly(jsonSetting("brands", readBrands)),
  channels: readOnly(jsonSetting("channels", asTexts)),
  dayparts: readOnly(jsonSetting("dayparts", readDayparts)),
};
