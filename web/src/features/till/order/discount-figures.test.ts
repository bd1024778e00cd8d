import { expect, it } from "vitest";
import { discountFigures } from "./discount-figures";

it.each([
  ["10 % of 12.50", "percent", 1000, 1250, { offMinor: 125, afterMinor: 1125 }],
  ["100 % of 12.50", "percent", 10_000, 1250, { offMinor: 1250, afterMinor: 0 }],
  // Rounded, 100.01 % of a euro would look like exactly the euro, which the engine refuses.
  ["100.01 % of 1.00", "percent", 10_001, 100, { problem: "at_most_percent" }],
  ["150 % of 12.50", "percent", 15_000, 1250, { problem: "at_most_percent" }],
  ["all of what is left", "amount", 1250, 1250, { offMinor: 1250, afterMinor: 0 }],
  ["more than is left", "amount", 1251, 1250, { problem: "at_most_amount" }],
  ["anything off nothing", "percent", 500, 0, { problem: "nothing_left" }],
] as const)("%s", (_, kind, value, baseMinor, expected) => {
  expect(discountFigures(kind, value, baseMinor)).toEqual(expected);
});
