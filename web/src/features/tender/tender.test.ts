import { describe, expect, it } from "vitest";
import type { PaymentMethod } from "@/domain/pricing/payment-methods";
import { childrenByAmount, childrenByItem, giveUnit, startingWays } from "./split";
import { quickEntries, tenderFor } from "./tender";

const cash: PaymentMethod = { id: "cash", label: "Cash", kind: "cash", enabled: true };
const card: PaymentMethod = { ...cash, kind: "card", surcharge: { basis: "fixed", amountMinor: 30 } };
const bill = { dueMinor: 3742, cashDueMinor: 3740, orderTotalMinor: 3742 };

describe("a tender", () => {
  it.each([
    [cash, 5000, 0, { amountMinor: 5000, changeMinor: 1260, remainingMinor: 0 }],
    [cash, 5000, 260, { amountMinor: 4740, changeMinor: 1000, handedOverMinor: 5000 }],
    [cash, 3740, 0, { changeMinor: 0, remainingMinor: 0 }],
    [cash, 1000, 0, { changeMinor: 0, remainingMinor: 2742 }],
    [cash, 200, 200, { problem: "nothing" }],
    [card, 3742, 100, { amountMinor: 3772, surchargeMinor: 30, handedOverMinor: 3872 }],
    [card, 3743, 0, { problem: "exceeds_due" }],
  ])("%#: takes the tip, the fee and the rounding into account", (method, entered, tip, expected) => {
    expect({ problem: undefined, ...tenderFor(bill, method, entered, tip) }).toMatchObject({
      problem: undefined,
      ...expected,
    });
  });

  it("offers the exact amount and the next three banknotes", () => {
    expect(quickEntries({ ...bill, cashDueMinor: 400 }, cash, 100)).toEqual([500, 1000, 2000, 5000]);
    expect(quickEntries(bill, card, 100)).toEqual([3742]);
  });
});

describe("a split", () => {
  it("starts at the number of guests, within its limits", () => {
    expect([null, 1, 4, 30].map(startingWays)).toEqual([2, 2, 4, 12]);
  });

  it("by amount needs the whole bill, and something on every check", () => {
    expect(childrenByAmount(1000, [600, 400])).toHaveLength(2);
    expect(childrenByAmount(1000, [600, 399])).toBeUndefined();
    expect(childrenByAmount(1000, [1000, 0])).toBeUndefined();
  });

  it("by item gives no more units than a line has, and forgets those of a part that is gone", () => {
    const line = { id: "beer", qty: 2 };
    const given = [2, 0, 1].reduce((assignment, part) => giveUnit(assignment, line, 3, part), {});
    const oneBeer = { guestCount: 1, lines: [{ orderItemId: "beer", qty: 1 }] };
    expect(childrenByItem(given, [line], 3)).toEqual([oneBeer, oneBeer]);
    expect(childrenByItem(given, [line], 2)).toBeUndefined();
    expect(childrenByItem(giveUnit(given, line, 2, 0), [line], 2)).toBeUndefined();
  });
});
