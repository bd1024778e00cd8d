// What of a sale can come back, what it is worth, and which payments the money goes back to.

import { roundedQuotient } from "@/domain/measures";
import { isLive, refundableMinor } from "@/domain/orders/describe";
import type { OrderItemView, OrderView, TenderView } from "@/native/bindings.gen";

/** Thousandths by line id, or minor units by tender id. */
export type AmountsById = Record<string, number>;

const sumOf = <T>(list: T[], amount: (entry: T) => number) =>
  list.reduce((sum, each) => sum + amount(each), 0);

const share = (amount: number, part: number, whole: number) =>
  amount > 0 && whole > 0 ? roundedQuotient(BigInt(amount) * BigInt(part), BigInt(whole)) : 0;

export const returnableMilli = (line: OrderItemView) => line.qtyMilli - line.returnedMilli;

export function returnableLines(order: OrderView): OrderItemView[] {
  return order.items.filter((line) => isLive(line) && returnableMilli(line) > 0);
}

/** What a platform collected, only the platform can give back. */
export function refundableTenders(order: OrderView): TenderView[] {
  return order.tenders.filter((tender) => tender.method !== "platform" && refundableMinor(tender) > 0);
}

export function canReturn(order: OrderView): boolean {
  return returnableLines(order).length > 0 && refundableTenders(order).length > 0;
}

/** What was paid for these goods: their price after their own discounts and their share of the order's. */
export function worthMinor(order: OrderView, quantities: AmountsById): number {
  const discountsOn = (lineId: string | null) =>
    sumOf(order.discounts, ({ orderItemId, amountMinor }) => (orderItemId === lineId ? amountMinor : 0));
  const netMinor = (line: OrderItemView) => line.lineTotalMinor - discountsOn(line.id);
  const automaticDiscounts = sumOf(order.charges, ({ kind, removed, amountMinor }) =>
    kind === "discount" && !removed ? Math.abs(amountMinor) : 0,
  );

  const lines = order.items.filter(isLive);
  const soldMinor = sumOf(lines, netMinor);
  const returnedMinor = sumOf(lines, (line) =>
    share(netMinor(line), quantities[line.id] ?? 0, line.qtyMilli),
  );
  return share(soldMinor - discountsOn(null) - automaticDiscounts, returnedMinor, soldMinor);
}

/** Fills the payments one after the other, each as far as it can still be refunded. */
export function spreadOver(tenders: TenderView[], amountMinor: number): AmountsById {
  const refunds: AmountsById = {};
  let restMinor = amountMinor;
  for (const tender of tenders) {
    const refundMinor = Math.min(restMinor, refundableMinor(tender));
    refunds[tender.id] = refundMinor;
    restMinor -= refundMinor;
  }
  return refunds;
}
