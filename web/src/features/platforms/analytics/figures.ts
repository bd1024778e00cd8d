// The platforms compared over a range of business dates, from the offer and item reports alone.

import { addDays, daysBetween, weekdayOf } from "@/domain/calendar";
import { listingKey, splitListingKey } from "@/domain/external-order/intake-config";
import { PLATFORM_IDS } from "@/domain/external-order/platforms";
import type { PlatformItemRow, PlatformOrderRow } from "@/native/bindings.gen";
import { type CommissionTerms, type DeclaredCampaign, termsOn } from "./terms";

export const ENDINGS = [
  "sale",
  "live",
  "rejected",
  "unaccepted",
  "cancelled_before",
  "cancelled_after_accept",
  "cancelled_after_ready",
  "voided",
] as const;
export type Ending = (typeof ENDINGS)[number];

export function endingOf(row: PlatformOrderRow): Ending {
  if (row.isSale) return "sale";
  if (row.status === "pending") return "live";
  if (row.status === "rejected") return "rejected";
  if (row.status === "cancelled") {
    if (row.endReason === "unaccepted") return "unaccepted";
    if (row.lastSyncedState === "ready" || row.lastSyncedState === "picked_up")
      return "cancelled_after_ready";
    return row.localOrderId ? "cancelled_after_accept" : "cancelled_before";
  }
  return "voided";
}

/** The known platforms in their fixed order, then any others alphabetically. */
export function inPlatformOrder(platforms: Iterable<string>): string[] {
  const known = PLATFORM_IDS as readonly string[];
  const all = [...new Set(platforms)];
  return [
    ...known.filter((platform) => all.includes(platform)),
    ...all.filter((platform) => !known.includes(platform)).sort(),
  ];
}

/** The chart colour of a platform: by its place among the known ones. */
export function colourSlot(platform: string): number {
  const index = (PLATFORM_IDS as readonly string[]).indexOf(platform);
  return (index < 0 ? PLATFORM_IDS.length : index) % 5;
}

/** The p-th percentile of sorted values: the value at position min(n, max(1, ceil(p × n))), counted from 1. */
export function percentile(sorted: readonly number[], p: number): number | undefined {
  if (sorted.length === 0) return undefined;
  const position = Math.min(sorted.length, Math.max(1, Math.ceil(p * sorted.length)));
  return sorted[position - 1];
}

export interface PlatformSummary {
  platform: string;
  offers: number;
  sales: number;
  revenueMinor: number;
  averageMinor: number | undefined;
  /** Of all online revenue, rounded to a whole percent. */
  sharePercent: number;
}

export function sideBySide(rows: readonly PlatformOrderRow[]): PlatformSummary[] {
  const total = rows.reduce((sum, row) => sum + (row.isSale ? row.revenueMinor : 0), 0);
  return inPlatformOrder(rows.map((row) => row.platform)).map((platform) => {
    const own = rows.filter((row) => row.platform === platform);
    const sales = own.filter((row) => endingOf(row) === "sale");
    const revenueMinor = sales.reduce((sum, row) => sum + row.revenueMinor, 0);
    return {
      platform,
      offers: own.length,
      sales: sales.length,
      revenueMinor,
      averageMinor: sales.length > 0 ? Math.round(revenueMinor / sales.length) : undefined,
      sharePercent: total > 0 ? Math.round((revenueMinor / total) * 100) : 0,
    };
  });
}

/** The refusal reasons of a platform's rejected offers, most frequent first; "" is none given. */
export function refusalReasons(rows: readonly PlatformOrderRow[]): { reason: string; count: number }[] {
  const counts = new Map<string, { reason: string; count: number }>();
  for (const row of rows) {
    if (endingOf(row) !== "rejected") continue;
    const reason = (row.endReason ?? "").trim().replace(/\s+/g, " ");
    const key = reason.toLowerCase();
    const known = counts.get(key);
    if (known) known.count += 1;
    else counts.set(key, { reason, count: 1 });
  }
  return [...counts.values()].sort((a, b) => b.count - a.count || a.reason.localeCompare(b.reason));
}

export interface Speed {
  accept: { p50?: number; p90?: number };
  ready: { p50?: number; p90?: number };
  onTime: number;
  /** Offers with both a promise and a ready time. */
  promised: number;
}

const quantiles = (values: number[]) => {
  const sorted = values.sort((a, b) => a - b);
  return { p50: percentile(sorted, 0.5), p90: percentile(sorted, 0.9) };
};

export function speedOf(rows: readonly PlatformOrderRow[]): Speed {
  const accept = rows.flatMap((row) => (row.acceptSeconds === null ? [] : row.acceptSeconds));
  const ready = rows.flatMap((row) => (row.readySeconds === null ? [] : row.readySeconds));
  const promised = rows.filter((row) => row.prepTimeMinutes !== null && row.readySeconds !== null);
  const late = promised.filter((row) => (row.readySeconds ?? 0) > (row.prepTimeMinutes ?? 0) * 60);
  return {
    accept: quantiles(accept),
    ready: quantiles(ready),
    onTime: promised.length - late.length,
    promised: promised.length,
  };
}

export interface ArrivalGrid {
  /** [weekday][hour]: offers on average, over the times that weekday occurs. */
  cells: number[][];
  /** How often each weekday occurs in the range; 0 is hatched. */
  occurrences: number[];
  peak?: { weekday: number; hour: number; value: number };
}

/** The dates of a range, both ends included. */
function datesOf(from: string, to: string): string[] {
  const length = Math.max(0, daysBetween(from, to) + 1);
  return Array.from({ length }, (_, index) => addDays(from, index));
}

export function arrivalGrid(
  rows: readonly PlatformOrderRow[],
  range: { from: string; to: string },
  leftOut: ReadonlySet<string>,
): ArrivalGrid {
  const occurrences = Array.from({ length: 7 }, () => 0);
  for (const date of datesOf(range.from, range.to)) {
    const weekday = weekdayOf(date);
    if (!leftOut.has(date)) occurrences[weekday] = (occurrences[weekday] ?? 0) + 1;
  }
  const counts = Array.from({ length: 7 }, () => Array.from({ length: 24 }, () => 0));
  for (const row of rows) {
    if (leftOut.has(row.businessDate)) continue;
    const weekdayRow = counts[weekdayOf(row.businessDate)];
    if (weekdayRow && row.hour >= 0 && row.hour < 24) weekdayRow[row.hour] = (weekdayRow[row.hour] ?? 0) + 1;
  }
  const cells = counts.map((hours, weekday) =>
    hours.map((count) => ((occurrences[weekday] ?? 0) > 0 ? count / (occurrences[weekday] ?? 1) : 0)),
  );
  let peak: ArrivalGrid["peak"];
  for (const [weekday, hours] of cells.entries()) {
    for (const [hour, value] of hours.entries()) {
      if (value > 0 && (!peak || value > peak.value)) peak = { weekday, hour, value };
    }
  }
  return { cells, occurrences, ...(peak && { peak }) };
}

/** The shade of a cell, 0 to 4: min(4, floor(value ÷ darkest × 5)). */
export const shadeStep = (value: number, darkest: number) =>
  darkest > 0 ? Math.min(4, Math.floor((value / darkest) * 5)) : 0;

export interface Dish {
  key: string;
  brand: string;
  catalogItemId: string;
  name: string;
  grossMinor: number;
  linked: boolean;
  byPlatform: { platform: string; grossMinor: number; qty: number; sharePercent: number }[];
}

export function dishesOf(items: readonly PlatformItemRow[]): Dish[] {
  const platformGross = new Map<string, number>();
  for (const item of items)
    platformGross.set(item.platform, (platformGross.get(item.platform) ?? 0) + item.grossMinor);
  const dishes = new Map<string, Dish>();
  for (const item of items) {
    const key = `${item.brand}\u0000${item.catalogItemId}`;
    const dish = dishes.get(key) ?? {
      key,
      brand: item.brand,
      catalogItemId: item.catalogItemId,
      name: item.name,
      grossMinor: 0,
      linked: !item.catalogItemId.startsWith("ext:"),
      byPlatform: [],
    };
    dish.grossMinor += item.grossMinor;
    const own = dish.byPlatform.find((entry) => entry.platform === item.platform);
    if (own) {
      own.grossMinor += item.grossMinor;
      own.qty += item.qty;
    } else
      dish.byPlatform.push({
        platform: item.platform,
        grossMinor: item.grossMinor,
        qty: item.qty,
        sharePercent: 0,
      });
    dishes.set(key, dish);
  }
  const all = [...dishes.values()];
  for (const dish of all) {
    for (const entry of dish.byPlatform) {
      const whole = platformGross.get(entry.platform) ?? 0;
      entry.sharePercent = whole > 0 ? (entry.grossMinor / whole) * 100 : 0;
    }
    const order = inPlatformOrder(dish.byPlatform.map((entry) => entry.platform));
    dish.byPlatform.sort((a, b) => order.indexOf(a.platform) - order.indexOf(b.platform));
  }
  return all.sort((a, b) => b.grossMinor - a.grossMinor || a.name.localeCompare(b.name));
}

/** A listing key of an offer; none on old rows. */
export const listingKeyOf = (row: Pick<PlatformOrderRow, "bridgeVenueId" | "platform">) =>
  row.bridgeVenueId ? listingKey(row.bridgeVenueId, row.platform) : undefined;

export interface PlatformCost {
  platform: string;
  menuValueMinor: number;
  commissionMinor: number;
  vatMinor: number;
  feesMinor: number;
  campaignShareMinor: number;
  costMinor: number;
  /** Cost over menu value; none when nothing was valued. */
  takeRate: number | undefined;
  sales: number;
  estimated: number;
  withoutTerms: number;
  foreign: number;
}

const sumOf = (values: readonly number[]) => values.reduce((sum, value) => sum + value, 0);

/** The basket less the VAT inside it, at the rates of the order's lines. */
function netOfVat(basketMinor: number, row: PlatformOrderRow, headlineBp: number): number {
  const gross = sumOf(row.vatBands.map((band) => band.grossMinor));
  if (gross === 0) return basketMinor;
  const vat = sumOf(
    row.vatBands.map(({ grossMinor, vatBp }) => {
      const rate = vatBp ?? headlineBp;
      return Math.floor((grossMinor * rate + Math.floor((10_000 + rate) / 2)) / (10_000 + rate));
    }),
  );
  return basketMinor - Math.floor((basketMinor * vat + Math.floor(gross / 2)) / gross);
}

/** What one sale costs under its terms. */
export function saleCost(row: PlatformOrderRow, terms: CommissionTerms, headlineBp: number) {
  const basket = row.itemsTotalMinor ?? row.revenueMinor;
  const campaigns = row.promotions.state === "applied" ? row.promotions.campaigns : [];
  const discount = sumOf(campaigns.map((campaign) => campaign.discountMinor ?? 0));
  const share = sumOf(campaigns.map((campaign) => campaign.venueSponsoredMinor ?? 0));
  const menuValue = basket + discount;
  const base =
    terms.base === "basketBeforeCampaigns"
      ? menuValue
      : terms.base === "basket"
        ? basket
        : netOfVat(basket, row, headlineBp);
  const rate =
    row.orderType === "take_away" && terms.pickupRateBp !== undefined ? terms.pickupRateBp : terms.rateBp;
  const commission = Math.floor((base * rate + 5000) / 10_000);
  const vat = Math.floor((commission * terms.vatOnCommissionBp + 5000) / 10_000);
  return {
    menuValue,
    commission,
    vat,
    fee: terms.perOrderMinor,
    share,
    cost: commission + vat + terms.perOrderMinor + share,
  };
}

export function platformCosts(
  rows: readonly PlatformOrderRow[],
  terms: Readonly<Record<string, CommissionTerms[]>>,
  venueCurrency: string,
  headlineBp: number,
): PlatformCost[] {
  const sales = rows.filter((row) => endingOf(row) === "sale");
  return inPlatformOrder(sales.map((row) => row.platform)).map((platform) => {
    const cost: PlatformCost = {
      platform,
      menuValueMinor: 0,
      commissionMinor: 0,
      vatMinor: 0,
      feesMinor: 0,
      campaignShareMinor: 0,
      costMinor: 0,
      takeRate: undefined,
      sales: 0,
      estimated: 0,
      withoutTerms: 0,
      foreign: 0,
    };
    for (const row of sales.filter((sale) => sale.platform === platform)) {
      cost.sales += 1;
      if (row.currency && row.currency.toUpperCase() !== venueCurrency.toUpperCase()) {
        cost.foreign += 1;
        continue;
      }
      const key = listingKeyOf(row);
      const inForce = key ? termsOn(terms[key], row.businessDate) : undefined;
      if (!inForce) {
        cost.withoutTerms += 1;
        continue;
      }
      const one = saleCost(row, inForce, headlineBp);
      cost.estimated += 1;
      cost.menuValueMinor += one.menuValue;
      cost.commissionMinor += one.commission;
      cost.vatMinor += one.vat;
      cost.feesMinor += one.fee;
      cost.campaignShareMinor += one.share;
      cost.costMinor += one.cost;
    }
    cost.takeRate = cost.menuValueMinor > 0 ? cost.costMinor / cost.menuValueMinor : undefined;
    return cost;
  });
}

export interface ReportedCampaigns {
  platform: string;
  sales: number;
  /** Sales whose platform said whether a campaign applied. */
  answered: number;
  withCampaign: number;
  unresolved: number;
  top: { name: string | undefined; orders: number; discountMinor?: number; yoursMinor?: number }[];
  markdownOrders: number;
  markdownMinor: number;
}

export function reportedCampaigns(rows: readonly PlatformOrderRow[]): ReportedCampaigns[] {
  const sales = rows.filter((row) => endingOf(row) === "sale");
  return inPlatformOrder(sales.map((row) => row.platform)).map((platform) => {
    const own = sales.filter((row) => row.platform === platform);
    const byName = new Map<string, ReportedCampaigns["top"][number]>();
    let withCampaign = 0;
    for (const row of own) {
      if (row.promotions.state !== "applied" || row.promotions.campaigns.length === 0) continue;
      withCampaign += 1;
      for (const campaign of row.promotions.campaigns) {
        const name = campaign.name?.trim() || undefined;
        const entry = byName.get(name ?? "") ?? { name, orders: 0 };
        entry.orders += 1;
        if (campaign.discountMinor != null)
          entry.discountMinor = (entry.discountMinor ?? 0) + campaign.discountMinor;
        if (campaign.venueSponsoredMinor != null)
          entry.yoursMinor = (entry.yoursMinor ?? 0) + campaign.venueSponsoredMinor;
        byName.set(name ?? "", entry);
      }
    }
    const marked = own.filter((row) => row.markdowns.length > 0);
    return {
      platform,
      sales: own.length,
      answered: own.filter((row) => row.promotions.state === "applied").length,
      withCampaign,
      unresolved: own.filter((row) => row.promotions.state === "unresolved").length,
      top: [...byName.values()].sort((a, b) => b.orders - a.orders).slice(0, 5),
      markdownOrders: marked.length,
      markdownMinor: sumOf(
        marked.flatMap((row) =>
          row.markdowns.map((line) => (line.unitPriceOriginalMinor - line.unitPriceMinor) * line.qty),
        ),
      ),
    };
  });
}

export interface CampaignRate {
  platform: string;
  during: { perDay: number; revenuePerDay: number };
  before: { perDay: number; revenuePerDay: number; sales: number };
  /** Rounded; only once the baseline holds 10 sales at a rate above 0. */
  changePercent?: number;
}

export interface CampaignMeasure {
  campaignDays: string[];
  baselineDays: string[];
  thin: boolean;
  rates: CampaignRate[];
}

const bridgeVenueOf = (key: string) => splitListingKey(key)?.bridgeVenueId ?? "";

const onCampaignDay = (campaign: DeclaredCampaign, date: string) =>
  date >= campaign.from &&
  date <= campaign.to &&
  (campaign.weekdays.length === 0 || campaign.weekdays.includes(weekdayOf(date)));

/** Sales per day during a declared campaign against the same weekdays and hours of the four weeks before. */
export function measureCampaign(
  campaign: DeclaredCampaign,
  all: readonly DeclaredCampaign[],
  rows: readonly PlatformOrderRow[],
  today: string,
  holidays: ReadonlySet<string>,
): CampaignMeasure {
  const venue = bridgeVenueOf(campaign.listingKey);
  const last = campaign.to < today ? campaign.to : today;
  const campaignDays =
    campaign.from > last
      ? []
      : datesOf(campaign.from, last).filter((date) => onCampaignDay(campaign, date) && !holidays.has(date));
  const others = all.filter((other) => other.id !== campaign.id && bridgeVenueOf(other.listingKey) === venue);
  const baseline = new Set<string>();
  for (const day of campaignDays) {
    for (const weeks of [1, 2, 3, 4]) {
      const date = addDays(day, -7 * weeks);
      if (holidays.has(date) || others.some((other) => onCampaignDay(other, date))) continue;
      baseline.add(date);
    }
  }
  const baselineDays = [...baseline].sort();
  const inHours = (row: PlatformOrderRow) =>
    campaign.startHour === undefined ||
    (row.hour >= campaign.startHour && row.hour < (campaign.endHour ?? 24));
  const sales = rows.filter((row) => endingOf(row) === "sale" && row.bridgeVenueId === venue && inHours(row));
  const own = splitListingKey(campaign.listingKey)?.platform ?? "";
  const platforms = inPlatformOrder(sales.map((row) => row.platform)).sort(
    (a, b) => Number(b === own) - Number(a === own),
  );
  if (!platforms.includes(own)) platforms.unshift(own);
  const duringSet = new Set(campaignDays);
  const rates = platforms.map((platform) => {
    const mine = sales.filter((row) => row.platform === platform);
    const during = mine.filter((row) => duringSet.has(row.businessDate));
    const before = mine.filter((row) => baseline.has(row.businessDate));
    const per = (count: number, days: number) => (days > 0 ? count / days : 0);
    const duringRate = per(during.length, campaignDays.length);
    const beforeRate = per(before.length, baselineDays.length);
    const rate: CampaignRate = {
      platform,
      during: {
        perDay: duringRate,
        revenuePerDay: Math.round(per(sumOf(during.map((row) => row.revenueMinor)), campaignDays.length)),
      },
      before: {
        perDay: beforeRate,
        revenuePerDay: Math.round(per(sumOf(before.map((row) => row.revenueMinor)), baselineDays.length)),
        sales: before.length,
      },
    };
    if (before.length >= 10 && beforeRate > 0)
      rate.changePercent = Math.round(((duringRate - beforeRate) / beforeRate) * 100);
    return rate;
  });
  return {
    campaignDays,
    baselineDays,
    thin: campaignDays.length === 0 || baselineDays.length < 2 * campaignDays.length,
    rates,
  };
}
