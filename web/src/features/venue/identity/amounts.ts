// Every amount that the venue's documents hold, and moving them into another currency.

import { mapItems } from "@/domain/catalog/document";
import { newVersion } from "@/domain/catalog/own";
import type { CatalogDocument, ExtrasGroup } from "@/domain/catalog/types";
import { approvalThresholds } from "@/domain/orders/approvals";
import { charges } from "@/domain/pricing/charges";
import { type PaymentMethod, paymentMethods } from "@/domain/pricing/payment-methods";
import { type PriceList, priceLists } from "@/domain/pricing/price-lists";
import { cashRounding } from "@/domain/pricing/rounding";
import { change, getSetting, type SettingChange } from "@/domain/settings";

export type Convert = (minor: number) => number;

/** How many of the old currency one of the new is worth. */
export interface ExchangeRate {
  numerator: number;
  denominator: number;
}

export function parseRate(text: string): ExchangeRate | undefined {
  const [, whole = "", fraction = ""] = /^(\d{0,7})(?:[.,](\d{0,8}))?$/.exec(text.trim()) ?? [];
  const numerator = Number(whole + fraction);
  return numerator > 0 ? { numerator, denominator: 10 ** fraction.length } : undefined;
}

/** Exact, with a half going away from zero. */
export function converter(rate: ExchangeRate, fromDigits: number, toDigits: number): Convert {
  const times = BigInt(rate.denominator) * 10n ** BigInt(toDigits);
  const over = BigInt(rate.numerator) * 10n ** BigInt(fromDigits);
  return (minor) => Math.sign(minor) * Number((2n * BigInt(Math.abs(minor)) * times + over) / (2n * over));
}

const ifPresent = (minor: number | undefined, convert: Convert) => (minor ? convert(minor) : minor);

export function mapOptionDeltas(
  groups: ExtrasGroup[] | undefined,
  convert: Convert,
): ExtrasGroup[] | undefined {
  return groups?.map((group) => ({
    ...group,
    options: group.options.map((option) => ({
      ...option,
      priceDeltaMinor: ifPresent(option.priceDeltaMinor, convert),
    })),
  }));
}

export function convertedCatalog(catalog: CatalogDocument, convert: Convert): CatalogDocument {
  const converted = mapItems(catalog, (item) => ({
    ...item,
    priceMinor: convert(item.priceMinor),
    costMinor: ifPresent(item.costMinor, convert),
    modifications: mapOptionDeltas(item.modifications, convert),
  }));
  return { ...converted, optionGroups: mapOptionDeltas(catalog.optionGroups, convert) };
}

function convertedList(list: PriceList, fromCurrency: string, convert: Convert): PriceList {
  if (list.currency && list.currency !== fromCurrency) return list;
  const prices = Object.entries(list.prices).map(([itemId, minor]) => [itemId, convert(minor)]);
  return { ...list, currency: undefined, prices: Object.fromEntries(prices) };
}

function convertedMethod(method: PaymentMethod, convert: Convert): PaymentMethod {
  const { surcharge } = method;
  if (!surcharge) return method;
  const gate = surcharge.gate && { ...surcharge.gate, totalMinor: convert(surcharge.gate.totalMinor) };
  const amount = surcharge.basis === "fixed" ? { amountMinor: convert(surcharge.amountMinor) } : {};
  return { ...method, surcharge: { ...surcharge, ...amount, gate } };
}

export function convertedSettings(fromCurrency: string, convert: Convert): SettingChange[] {
  const atLeastOne: Convert = (minor) => Math.max(1, convert(minor));
  const rounding = getSetting(cashRounding);
  const lists = getSetting(priceLists).lists.map((list) => convertedList(list, fromCurrency, convert));
  return [
    change(
      charges,
      getSetting(charges).map((charge) => ({
        ...charge,
        amountMinor: ifPresent(charge.amountMinor, convert),
      })),
    ),
    change(
      paymentMethods,
      getSetting(paymentMethods).map((method) => convertedMethod(method, convert)),
    ),
    ...Object.values(approvalThresholds).map((threshold) =>
      change(threshold, ifPresent(getSetting(threshold), atLeastOne)),
    ),
    change(cashRounding, { ...rounding, incrementMinor: atLeastOne(rounding.incrementMinor) }),
    change(priceLists, { version: newVersion(), lists }),
  ];
}
