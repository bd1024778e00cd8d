// What a listing's promotions come to: the discounted products of the platform's list, and the campaigns that
// the platform reported on this terminal's orders.

import type { ExternalOrderView } from "@/native/bindings.gen";
import { discountPercent } from "@/services/order-bridge/platform-catalog";

export interface PricedItem {
  price: number;
  priceOriginal?: number | null;
}

export type DiscountSummary =
  | { kind: "none" }
  | { kind: "all_one"; count: number; percent: number }
  | { kind: "some_one"; count: number; total: number; percent: number }
  | { kind: "range"; count: number; total: number; low: number; high: number };

export function discountsOf(items: readonly PricedItem[]): DiscountSummary {
  const percents = items.flatMap((item) => {
    const percent = discountPercent({ price: item.price, priceOriginal: item.priceOriginal ?? undefined });
    return percent === undefined ? [] : [percent];
  });
  if (percents.length === 0) return { kind: "none" };
  const low = Math.min(...percents);
  const high = Math.max(...percents);
  if (low !== high) return { kind: "range", count: percents.length, total: items.length, low, high };
  if (percents.length === items.length) return { kind: "all_one", count: percents.length, percent: low };
  return { kind: "some_one", count: percents.length, total: items.length, percent: low };
}

export interface CampaignGroup {
  name: string | undefined;
  orders: number;
  /** None when no order priced it. */
  discountMinor: number | undefined;
}

export interface CampaignSummary {
  /** Orders whose campaigns the platform answered for. */
  answered: number;
  unresolved: number;
  groups: CampaignGroup[];
}

/** The campaigns of the orders, grouped by name, the costliest first and the unpriced last. */
export function campaignsOf(orders: readonly Pick<ExternalOrderView, "promotions">[]): CampaignSummary {
  const groups = new Map<string, CampaignGroup>();
  let answered = 0;
  let unresolved = 0;
  for (const { promotions } of orders) {
    if (promotions.state === "unresolved") unresolved += 1;
    if (promotions.state !== "applied") continue;
    answered += 1;
    for (const campaign of promotions.campaigns) {
      const name = campaign.name?.trim() || undefined;
      const key = name ?? "";
      const group = groups.get(key) ?? { name, orders: 0, discountMinor: undefined };
      group.orders += 1;
      if (typeof campaign.discountMinor === "number") {
        group.discountMinor = (group.discountMinor ?? 0) + campaign.discountMinor;
      }
      groups.set(key, group);
    }
  }
  const sorted = [...groups.values()].sort(
    (a, b) =>
      (b.discountMinor ?? Number.NEGATIVE_INFINITY) - (a.discountMinor ?? Number.NEGATIVE_INFINITY) ||
      b.orders - a.orders,
  );
  return { answered, unresolved, groups: sorted };
}
