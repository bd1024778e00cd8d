// The same catalog at other prices. The engine works out the same prices and refuses a line whose price
// differs, so both sides are tested against one table of cases.

import type { PriceList as PriceListDef, PricingRule as PricingRuleDef } from "@/native/bindings.gen";
import type { Kept } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { newVersion } from "../catalog/own";
import { asText } from "../json-readers";
import { documentSetting, entry, saveSettings } from "../settings";
import { basisPointsOf } from "./rounding";

export interface PriceList {
  id: string;
  name: string;
  /** Absent for the venue's own currency. */
  currency?: string;
  /** Moves the prices of the items that the list does not price itself. */
  adjustBp?: number;
  /** Minor units by catalog item id. */
  prices: Record<string, number>;
}

const CONDITIONS = ["customerKind", "customerGroup", "orderType", "channel", "daypart"] as const;

/** An order's circumstances, or those that a rule asks for. */
export type PricingContext = { [Condition in (typeof CONDITIONS)[number]]?: string | null };

export interface PricingRule {
  id: string;
  when: PricingContext;
  priceListId: string;
}

function readPriceLists(stored: readonly Kept<PriceListDef>[]): PriceList[] {
  return stored.map(({ id, name, currency, adjustBp, prices }) => ({
    id,
    name: asText(name) ?? "",
    currency: asText(currency),
    adjustBp: adjustBp ?? undefined,
    prices: { ...prices },
  }));
}

function readRules(stored: readonly Kept<PricingRuleDef>[]): PricingRule[] {
  return stored.map(({ id, when, priceListId }) => ({
    id: asText(id) ?? "",
    when: { ...when },
    priceListId,
  }));
}

/** The version is the front end's own, which the catalog's publishing compares. */
export const priceLists = documentSetting(
  venueSettings.priceLists,
  (stored): { version?: string; lists: PriceList[] } => ({
    version: asText(stored.version),
    lists: readPriceLists(stored.lists ?? []),
  }),
);

/** A list without prices of its own is stored without the key. */
export function savePriceLists(lists: PriceList[]): Promise<void> {
  const stored = lists.map(({ prices, ...list }) =>
    Object.keys(prices).length > 0 ? { ...list, prices } : list,
  );
  return saveSettings(entry(venueSettings.priceLists, { version: newVersion(), lists: stored }));
}

export const pricingBindings = documentSetting(venueSettings.pricingBindings, (stored) => ({
  rules: readRules(stored.rules ?? []),
}));

function applies({ when }: PricingRule, context: PricingContext): boolean {
  const asked = CONDITIONS.filter((condition) => typeof when[condition] === "string");
  return asked.length > 0 && asked.every((condition) => when[condition] === context[condition]);
}

/** The first rule that applies decides, even when its list is gone or in another currency. */
export function boundPriceList(
  rules: readonly PricingRule[],
  lists: readonly PriceList[],
  context: PricingContext,
  venueCurrency: string | undefined,
): PriceList | undefined {
  const rule = rules.find((each) => applies(each, context));
  const list = lists.find(({ id }) => id === rule?.priceListId);
  return list?.currency === undefined || list.currency === venueCurrency ? list : undefined;
}

export function ownPrice(list: PriceList | undefined, itemId: string): number | undefined {
  return list && Object.hasOwn(list.prices, itemId) ? list.prices[itemId] : undefined;
}

function adjusted(minor: number, list: PriceList | undefined): number {
  return list?.adjustBp ? Math.max(0, basisPointsOf(minor, 10000 + list.adjustBp)) : minor;
}

/** What an item costs under a list; without one, its catalog price. */
export function listedPrice(list: PriceList | undefined, itemId: string, priceMinor: number): number {
  return ownPrice(list, itemId) ?? adjusted(priceMinor, list);
}

/** An option's price change follows the list's adjustment, unless the list prices the item itself. */
export function listedOptionDelta(list: PriceList | undefined, itemId: string, deltaMinor: number): number {
  return ownPrice(list, itemId) === undefined ? adjusted(deltaMinor, list) : deltaMinor;
}
