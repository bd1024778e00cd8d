// The venue's tax rates.

import { t } from "@/i18n";
import type { TaxRate as TaxRateDef } from "@/native/bindings.gen";
import type { Kept } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { asInteger, asText } from "./json-readers";
import { documentSetting, textSetting, useSetting } from "./settings";
import { venue } from "./venue/settings";

export interface TaxRate {
  id: string;
  name: string;
  bp: number;
  /** The rate off the premises, when it has one of its own. */
  toGoBp?: number;
}

function readRates(stored: readonly Kept<TaxRateDef>[], isStored: boolean): TaxRate[] | undefined {
  if (!isStored) return undefined;
  return stored.map(({ id, name, bp, toGoBp }) => ({
    id,
    name: asText(name) ?? id,
    bp,
    toGoBp: asInteger(toGoBp),
  }));
}

export const tax = {
  /** Nothing while no list is stored. Read them through `useTaxRates`. */
  rates: documentSetting(
    venueSettings.taxRates,
    readRates,
    "tax.rates does not parse — falling back to the venue's headline rate",
  ),
  defaultRateId: textSetting(venueSettings.taxDefaultRateId),
};

export function useTaxRates() {
  const stored = useSetting(tax.rates);
  const headline = { id: "standard", name: t("tessaron.tax_rate_standard"), bp: useSetting(venue.vatRateBp) };
  const rates: TaxRate[] = stored?.length ? stored : [headline];
  const defaultId = useSetting(tax.defaultRateId) || (stored ? undefined : headline.id);
  return {
    rates,
    defaultId,
    vatPayer: useSetting(venue.legalEntity)?.vatPayer !== false,
    /** An item's rate by the id that it names, if any. Nothing when the venue defines no such rate. */
    rateOf: (rateId: string | undefined) => rates.find(({ id }) => id === (rateId ?? defaultId)),
  };
}
