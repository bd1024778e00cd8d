// The engine's tests read the same table.

import { expect, test } from "vitest";
import cases from "../../../../tests/fixtures/pricing-cases.json";
import { daypartAt } from "./dayparts";
import { paymentMethods, surchargeFee } from "./payment-methods";
import { boundPriceList, listedOptionDelta, listedPrice, priceLists, pricingBindings } from "./price-lists";
import { cashDue, cashRounding } from "./rounding";

const listsOf = (lists: unknown) => priceLists.parse(JSON.stringify({ lists })).lists;

test.each(cases.dayparts.cases)("the daypart at $time", ({ time, daypart }) => {
  expect(daypartAt(cases.dayparts.windows, time) ?? null).toBe(daypart);
});

test.each(cases.bindings.cases)("bindings: $name", ({ order, priceListId }) => {
  const { rules } = pricingBindings.parse(JSON.stringify(cases.bindings));
  const bound = boundPriceList(rules, listsOf(cases.bindings.lists), order, cases.bindings.currency);
  expect(bound?.id ?? null).toBe(priceListId);
});

test.each(cases.listPrices)("list prices: $name", (row) => {
  const [list] = listsOf([row.list]);
  expect(listedPrice(list, row.itemId, row.priceMinor)).toBe(row.listedPriceMinor);
  expect(listedOptionDelta(list, row.itemId, row.deltaMinor)).toBe(row.listedDeltaMinor);
});

test.each(cases.surcharges)("surcharges: $name", ({ surcharge, amountMinor, orderTotalMinor, feeMinor }) => {
  const methods = paymentMethods.parse(JSON.stringify([{ id: "card", kind: "card", surcharge }]));
  expect(methods.map((method) => surchargeFee(method, amountMinor, orderTotalMinor))).toEqual([feeMinor]);
});

test.each(cases.cashRounding)("cash for $dueMinor under $rule", ({ rule, dueMinor, cashDueMinor }) => {
  expect(cashDue(dueMinor, cashRounding.parse(JSON.stringify(rule)))).toBe(cashDueMinor);
});
