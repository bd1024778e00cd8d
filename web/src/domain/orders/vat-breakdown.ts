// The VAT in what a guest pays, rate by rate, as receipts and bills print it. Prices include VAT.

import type { CheckView, OrderView } from "@/native/bindings.gen";

export interface VatRow {
  /** The rate in basis points. */
  bp: number;
  gross: number;
  vat: number;
  net: number;
}

type Sums = Map<number, number>;

function add(sums: Sums, bp: number, amount: number) {
  sums.set(bp, (sums.get(bp) ?? 0) + amount);
}

/** The positive sums, the largest first and, among equal ones, the lower rate. */
function largestFirst(sums: Sums): [number, number][] {
  return [...sums].filter(([, amount]) => amount > 0).sort(([a, x], [b, y]) => y - x || a - b);
}

/**
 * Shares `amount` out over the rates in proportion to their sums: each rate but the largest takes its rounded
 * share, and the largest takes what is left, so that the shares add up to the amount exactly.
 */
function spread(sums: Sums, amount: number): Sums {
  const rates = largestFirst(sums);
  const total = rates.reduce((sum, [, gross]) => sum + gross, 0);
  const shares: Sums = new Map();
  const [largest, ...others] = rates;
  if (!largest || total <= 0) return shares;
  let left = amount;
  for (const [bp, gross] of others) {
    const share = Math.round((amount * gross) / total);
    shares.set(bp, share);
    left -= share;
  }
  shares.set(largest[0], left);
  return shares;
}

function rows(sums: Sums): VatRow[] {
  return [...sums]
    .filter(([, gross]) => gross > 0)
    .sort(([a], [b]) => a - b)
    .map(([bp, gross]) => {
      const vat = Math.round((gross * bp) / (10_000 + bp));
      return { bp, gross, vat, net: gross - vat };
    });
}

const counts = (status: string) => status !== "voided" && status !== "comped";

type Figures = Pick<OrderView, "items" | "discounts" | "charges">;

function orderSums({ items, discounts, charges }: Figures, headlineBp: number): Sums {
  const sums: Sums = new Map();
  const rateOf = new Map<string, number>();
  for (const item of items.filter(({ status }) => counts(status))) {
    const bp = item.vatBp ?? headlineBp;
    rateOf.set(item.id, bp);
    add(sums, bp, item.lineTotalMinor);
  }
  let orderDiscount = 0;
  for (const discount of discounts) {
    if (discount.orderItemId === null) orderDiscount += discount.amountMinor;
    else {
      const bp = rateOf.get(discount.orderItemId);
      if (bp !== undefined) add(sums, bp, -discount.amountMinor);
    }
  }
  for (const charge of charges.filter(({ removed }) => !removed)) {
    if (charge.kind === "discount") orderDiscount += charge.amountMinor;
    else add(sums, headlineBp, charge.amountMinor);
  }
  if (orderDiscount !== 0) for (const [bp, share] of spread(sums, orderDiscount)) add(sums, bp, -share);
  return sums;
}

/** The whole order: its lines at their own rates, its charges at the headline rate, its discounts spread. */
export function vatBreakdown(order: Figures, headlineBp: number): VatRow[] {
  return rows(orderSums(order, headlineBp));
}

/**
 * One check of a split order. A check of lines carries each line at that line's rate, and what it owes beyond
 * them (its share of the charges, less its share of the order's discounts) over its own rates. A check of an
 * amount is that share of the whole order, rate by rate.
 */
export function checkVatBreakdown(
  order: Figures,
  check: Pick<CheckView, "amountMinor" | "lines">,
  headlineBp: number,
): VatRow[] {
  const whole = orderSums(order, headlineBp);
  const fallback: Sums = new Map([[headlineBp, check.amountMinor]]);
  if (!check.lines.length) {
    const shares = spread(whole, check.amountMinor);
    return rows(shares.size ? shares : fallback);
  }

  const rateOf = new Map(order.items.map((item) => [item.id, item.vatBp ?? headlineBp]));
  const sums: Sums = new Map();
  for (const line of check.lines) add(sums, rateOf.get(line.orderItemId) ?? headlineBp, line.amountMinor);
  const beyond = check.amountMinor - check.lines.reduce((sum, line) => sum + line.amountMinor, 0);
  if (beyond > 0) add(sums, headlineBp, beyond);
  else if (beyond < 0) for (const [bp, share] of spread(sums, -beyond)) add(sums, bp, -share);
  return rows(largestFirst(sums).length ? sums : fallback);
}
