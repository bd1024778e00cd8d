// From what is keyed in to what is sent as a payment.

import { type PaymentMethod, surchargeFee } from "@/domain/pricing/payment-methods";

const BANKNOTES_MINOR = [500, 1000, 2000, 5000, 10000];

/** What is being paid: the order, or one of its checks. */
export interface Bill {
  dueMinor: number;
  /** The same after cash rounding. */
  cashDueMinor: number;
  /** A surcharge may depend on it. */
  orderTotalMinor: number;
}

export interface Tender {
  amountMinor: number;
  surchargeMinor: number;
  tipMinor: number;
  changeMinor: number;
  /** What the bill still lacks afterwards. */
  remainingMinor: number;
  /** What the guest parts with: notes handed over, or the sum keyed into the card terminal. */
  handedOverMinor: number;
  problem?: "nothing" | "exceeds_due";
}

/** The entry that settles the bill. A cash tip comes out of what is handed over; any other is on top. */
export function exactEntry(bill: Bill, method: PaymentMethod, tipMinor: number): number {
  return method.kind === "cash" ? bill.cashDueMinor + tipMinor : bill.dueMinor;
}

export function quickEntries(bill: Bill, method: PaymentMethod, tipMinor: number): number[] {
  const exact = exactEntry(bill, method, tipMinor);
  const notes = method.kind === "cash" ? BANKNOTES_MINOR.filter((note) => note > exact) : [];
  return [exact, ...notes.slice(0, 3)];
}

function cashTender(bill: Bill, enteredMinor: number, tipMinor: number): Tender {
  const amountMinor = enteredMinor - tipMinor;
  const settles = amountMinor >= bill.cashDueMinor;
  return {
    amountMinor,
    surchargeMinor: 0,
    tipMinor,
    changeMinor: settles ? amountMinor - bill.cashDueMinor : 0,
    remainingMinor: settles ? 0 : Math.max(0, bill.dueMinor - amountMinor),
    handedOverMinor: enteredMinor,
    problem: amountMinor > 0 ? undefined : "nothing",
  };
}

export function tenderFor(bill: Bill, method: PaymentMethod, enteredMinor: number, tipMinor: number): Tender {
  if (method.kind === "cash") return cashTender(bill, enteredMinor, tipMinor);

  const surchargeMinor = surchargeFee(method, enteredMinor, bill.orderTotalMinor);
  const tender = {
    amountMinor: enteredMinor + surchargeMinor,
    surchargeMinor,
    tipMinor,
    changeMinor: 0,
    remainingMinor: Math.max(0, bill.dueMinor - enteredMinor),
    handedOverMinor: enteredMinor + surchargeMinor + tipMinor,
  };
  if (enteredMinor <= 0) return { ...tender, problem: "nothing" };
  return enteredMinor > bill.dueMinor ? { ...tender, problem: "exceeds_due" } : tender;
}
