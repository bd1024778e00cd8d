import { expect, it } from "vitest";
import { converter, type ExchangeRate, parseRate } from "./amounts";
import { isValidIban, tidyIdentity, validateVenueIdentity } from "./identity-rules";
import { keepingNet } from "./vat-rates";

const IDENTITY = {
  venueName: "Lumen",
  currency: "EUR",
  vatRateBp: 0,
  brands: [{ slug: "house", name: "House" }],
};

it.each([
  ["usd", []],
  ["US", ["The currency must be a code of three letters"]],
  ["XYZ", ["XYZ is not a currency that can be sold in"]],
])("judges the currency %s", (currency, problems) => {
  expect(validateVenueIdentity(tidyIdentity({ ...IDENTITY, currency }))).toEqual(problems);
});

it("stores no blanks, and no account without a number or a bank", () => {
  const { legalEntity, addresses } = tidyIdentity({
    ...IDENTITY,
    legalEntity: {
      name: " ",
      paymentAccounts: [
        { id: "a", label: "Old" },
        { id: "b", bankName: "BCP", currency: "eur", extra: [""] },
      ],
    },
    addresses: { trading: { line1: "", region: "ca" }, deliveries: { line1: " " } },
  });
  expect(legalEntity).toEqual({
    vatPayer: true,
    paymentAccounts: [{ id: "b", bankName: "BCP", currency: "EUR" }],
  });
  expect(addresses).toEqual({ trading: { line1: "", region: "CA" } });
});

it("checks what looks like an IBAN", () => {
  expect(["gb82 west 1234 5698 7654 32", "GB82WEST12345698765433", "12345678"].map(isValidIban)).toEqual([
    true,
    false,
    undefined,
  ]);
});

it("keeps the net across a change of VAT", () => {
  expect(keepingNet(11800, { fromBp: 1800, toBp: 2000 })).toBe(12000);
  expect(keepingNet(1000, { fromBp: 2000, toBp: 1800 })).toBe(983);
});

it.each([
  ["3.1", 2, 2, 3100, 1000],
  ["0,0062", 2, 0, 1000, 1613],
  ["2", 2, 2, -101, -51],
])("converts at %s from %i to %i digits", (rate, fromDigits, toDigits, minor, expected) => {
  expect(converter(parseRate(rate) as ExchangeRate, fromDigits, toDigits)(minor)).toBe(expected);
});
