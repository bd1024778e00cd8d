// The fields of the pages that have tabs, by tab.

import { fieldsOf } from "@/domain/settings-page";

const identity = (...keys: string[]) => fieldsOf("tessaron.identity", keys);
const hours = (...keys: string[]) => fieldsOf("tessaron.hours", keys);

export const IDENTITY_FIELDS = {
  identity: identity("venue_name", "country", "currency", "timezone"),
  legal: identity("legal_name", "company_id", "registered_address", "phone", "vat_payer", "accounts.title"),
  addresses: identity("trading_address", "deliveries_separate"),
  vat: identity("vat.title", "vat.split", "vat.default"),
  brands: identity("brands"),
};

export const HOURS_FIELDS = {
  week: hours("week"),
  day: hours("rollover", "dayparts"),
  closures: hours("closures", "seed"),
};
