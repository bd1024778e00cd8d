// The money format in force.

import { useMemo } from "react";
import { usualDigits } from "./currencies";
import { DEFAULT_MONEY_FORMAT, formatMoney, formatSignedMoney, type MoneyFormat } from "./money-format";
import { type CashRounding, cashRounding } from "./pricing/rounding";
import { getSetting, useSettingsStore } from "./settings";
import { type MoneyStyle, venueLocale } from "./venue/locale";
import { venue } from "./venue/settings";

const formatsBySettings = new WeakMap<object, MoneyFormat>();

export function styledFormat(
  { currency, digits }: Pick<MoneyFormat, "currency" | "digits">,
  style: MoneyStyle | undefined,
  rounding: CashRounding,
): MoneyFormat {
  return {
    currency,
    digits,
    mark: style?.mark,
    currencyStyle: style?.currencyStyle ?? "symbol",
    symbolPosition: style?.symbolPosition ?? "after",
    decimalSeparator: style?.decimalSeparator ?? "dot",
    digitGrouping: style?.digitGrouping ?? true,
    cashRounding: rounding,
  };
}

function readMoneyFormat(): MoneyFormat {
  const currency = getSetting(venue.currency);
  const digits = getSetting(venue.currencyDigits) ?? usualDigits(currency);
  return styledFormat({ currency, digits }, getSetting(venueLocale).currency, getSetting(cashRounding));
}

export function moneyFormat(): MoneyFormat {
  const settings = useSettingsStore.getState();
  if (settings.size === 0) return DEFAULT_MONEY_FORMAT;
  const format = formatsBySettings.get(settings) ?? readMoneyFormat();
  formatsBySettings.set(settings, format);
  return format;
}

export function useMoneyFormat(): MoneyFormat {
  return useSettingsStore(() => moneyFormat());
}

/** The currency that an order, a register session or a close was stamped with. */
export interface CurrencyStamp {
  currency?: string | null;
  currencyDigits?: number | null;
}

/** The venue's way of writing amounts, for a currency that may no longer be the venue's. */
export function inCurrency(format: MoneyFormat, stamp: CurrencyStamp | undefined): MoneyFormat {
  if (!stamp?.currency) return format;
  const isVenues = stamp.currency === format.currency;
  return {
    ...format,
    currency: stamp.currency,
    digits: stamp.currencyDigits ?? (isVenues ? format.digits : usualDigits(stamp.currency)),
    mark: isVenues ? format.mark : undefined,
  };
}

/** `money(1250)` is "12.50 €"; `money(order.totalMinor, order)` writes it in the order's own currency. */
export function useMoney(): (minor: number, stamp?: CurrencyStamp) => string {
  const format = useMoneyFormat();
  return useMemo(() => (minor, stamp) => formatMoney(minor, inCurrency(format, stamp)), [format]);
}

/** `signed(50)` is "+0.50 €", kept whole on one line; `signed(-50)` is "−0.50 €". */
export function useSignedMoney(): (minor: number, stamp?: CurrencyStamp) => string {
  const format = useMoneyFormat();
  return useMemo(() => (minor, stamp) => formatSignedMoney(minor, inCurrency(format, stamp)), [format]);
}
