import { expect, test } from "vitest";
import { currencyMarkChoices } from "./currencies";
import {
  DEFAULT_MONEY_FORMAT,
  exampleAmount,
  formatMoney,
  formatSignedMoney,
  type MoneyFormat,
  parseMoney,
  unbroken,
} from "./money-format";

test.each<[number, Partial<MoneyFormat>, string]>([
  [-1234567, { currency: "GEL", symbolPosition: "after", decimalSeparator: "comma" }, "-12.345,67 ₾"],
  [-5, {}, "-$0.05"],
  [100000, { currencyStyle: "code", mark: "US$", digitGrouping: false }, "USD 1000.00"],
  [1200, { currency: "JPY", digits: 0 }, "¥1,200"],
  [1, { currency: "CHF", digits: 3, symbolPosition: "after" }, "0.001 CHF"],
])("%i in %o is %s", (minor, format, text) => {
  expect(formatMoney(minor, { ...DEFAULT_MONEY_FORMAT, ...format })).toBe(text);
});

test.each<[string, number, number | undefined]>([
  ["19.99", 2, 1999],
  [" 12,5 ", 2, 1250],
  ["-.5", 2, -50],
  ["7.", 2, 700],
  ["1.005", 2, undefined],
  ["1.5", 0, undefined],
  ["1,000.00", 2, undefined],
  ["1e3", 2, undefined],
  ["-", 2, undefined],
  [".", 2, undefined],
  ["90071992547409.93", 2, undefined],
])("%j with %i digits reads as %s", (text, digits, minor) => {
  expect(parseMoney(text, digits)).toBe(minor);
});

test("a currency's marks are offered once each, its code last", () => {
  expect(currencyMarkChoices("CAD")).toEqual(["$", "CA$", "CAD"]);
});

test.each<[number, number, string, string]>([
  [245.5, 2, ",", "245,50"],
  [245.5, 2, ".", "245.50"],
  [245.5, 0, ",", "245"],
  [245.5, 3, ",", "245,500"],
  [100, 2, ",", "100,00"],
])(
  "%d as a hint's example with %i decimals and %j reads %s, and reads back",
  (major, digits, point, text) => {
    expect(exampleAmount(major, digits, point)).toBe(text);
    expect(parseMoney(text, digits)).toBe(Math.floor(major * 10 ** digits));
  },
);

test.each<[number, Partial<MoneyFormat>, string]>([
  [50, { currency: "EUR", symbolPosition: "after" }, "+0.50\u00a0€"],
  [-50, { currency: "EUR", symbolPosition: "after" }, "\u22120.50\u00a0€"],
  [150, { currency: "EUR" }, "+\u2060€1.50"],
  [100000, { currencyStyle: "code" }, "+\u2060USD\u00a01,000.00"],
  [0, { currency: "EUR", symbolPosition: "after" }, "0.00\u00a0€"],
])("a change of %i in %o is %j, with nowhere to break", (minor, format, text) => {
  const shown = formatSignedMoney(minor, { ...DEFAULT_MONEY_FORMAT, ...format });
  expect(shown).toBe(text);
  expect(shown).not.toMatch(/[ \t]/);
});

test("a signed quantity keeps its unit and its sign", () => {
  expect(unbroken("+2.5 kg")).toBe("+2.5\u00a0kg");
  expect(unbroken("-1 pc")).toBe("-1\u00a0pc");
});
