// What is special about an order that came from a delivery platform.

import { publishedListingTypes } from "@/domain/external-order/use-intake-settings";
import { asChoice, asFields, asRows } from "@/domain/json-readers";
import { dueMinor } from "@/domain/orders/describe";
import { submitOnOrder } from "@/domain/orders/submit";
import { getSetting } from "@/domain/settings";
import type { OrderItemView, OrderView } from "@/native/bindings.gen";
import type { OrderRecord } from "./record";

export function isStoreOrder({ platform, platformVenueId }: OrderView): boolean {
  return getSetting(publishedListingTypes)[platformVenueId ?? ""]?.[platform ?? ""] === "store";
}

/** It matched nothing in the catalog and carries the platform's own name and price. */
export function isVerbatim(line: OrderItemView): boolean {
  return line.catalogItemId.startsWith("ext:");
}

export type FeesGoTo = "venue" | "platform";

/**
 * Whom the fees that a platform charges its customers go to, by its terms: the first listing of that
 * platform that this device has fetched says. Nothing when none has been fetched.
 */
export function feesGoTo(listingCache: unknown, platform: string | null): FeesGoTo | undefined {
  const listings = Object.values(asFields(listingCache)).flatMap((venue) =>
    asRows(asFields(venue).platforms),
  );
  const listing = listings.find((each) => each.platform === platform);
  return asChoice(asFields(listing?.capabilities).customerFeesAccrueTo, ["venue", "platform"] as const);
}

/** Lines at the platform's own prices should not add up to more than the platform says. */
export function totalDrift({ order, external }: OrderRecord) {
  if (!external || !order.items.every(isVerbatim)) return undefined;
  const platformMinor = external.itemsTotalMinor ?? external.totalMinor;
  const excessMinor = order.totalMinor - platformMinor;
  return excessMinor > 0 ? { platformMinor, excessMinor } : undefined;
}

/** Books what is due as paid in the way the platform named, and closes the order. */
export async function settle({ order, external }: OrderRecord): Promise<boolean> {
  const orderId = order.id;
  if (dueMinor(order) > 0) {
    const tender =
      external?.paymentType === "cash_on_delivery"
        ? ({ method: "cash", amountMinor: order.cashDueMinor } as const)
        : ({ method: "platform", platform: order.platform, amountMinor: dueMinor(order) } as const);
    const paid = await submitOnOrder("tender.apply", { orderId, ...tender });
    if (!paid) return false;
    if (paid.events.some(({ type }) => type === "order.closed")) return true;
  }
  return (await submitOnOrder("order.close", { orderId })) !== undefined;
}
