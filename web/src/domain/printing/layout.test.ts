import { afterEach, expect, it } from "vitest";
import { useSettingsStore } from "../settings";
import {
  centred,
  currencyShown,
  orderNumberText,
  paperAmount,
  paperDate,
  paperTime,
  pickupNumberText,
  twoColumns,
  wrapped,
} from "./layout";

it("keeps one blank between two sides that do not fit, and centres nothing that is too long", () => {
  expect(twoColumns("Share of charges, service and cover", "12.50", 32)).toBe(
    "Share of charges, service and cover 12.50",
  );
  expect(twoColumns("Total:", "4.00", 16)).toBe("Total:      4.00");
  expect(centred("THIRTY-THREE CHARACTERS OF TITLE!", 32)).toBe("THIRTY-THREE CHARACTERS OF TITLE!");
  expect(centred("COPY", 11)).toBe("   COPY");
});

it("wraps at blanks and cuts a word longer than the line", () => {
  expect(wrapped("Thank you for your visit", 10)).toEqual(["Thank you", "for your", "visit"]);
  expect(wrapped("see www.example-venue.com today", 10)).toEqual([
    "see",
    "www.exampl",
    "e-venue.co",
    "m today",
  ]);
});

it.each([
  [new Date(2026, 7, 2, 0, 5), "12h", "12:05 AM"],
  [new Date(2026, 7, 2, 12, 30), "12h", "12:30 PM"],
  [new Date(2026, 7, 2, 19, 42), "12h", "7:42 PM"],
  [new Date(2026, 7, 2, 7, 4), "24h", "07:04"],
] as const)("writes %s in %s as %s", (at, format, text) => {
  expect(paperTime(at, format)).toBe(text);
});

afterEach(() => useSettingsStore.setState(new Map(), true));

it.each([
  ["2026-12-31T02:45:09Z", "Europe/Berlin", "31.12.2026 03:45:09"],
  ["2026-12-31T23:30:00Z", "Europe/Berlin", "01.01.2027 00:30:00"],
  ["2026-12-31T02:45:09Z", "America/New_York", "30.12.2026 21:45:09"],
  ["2026-07-01T02:45:00Z", "Asia/Kolkata", "01.07.2026 08:15:00"],
] as const)(
  "writes %s by the venue's clock in %s, whatever this device's zone: %s",
  (instant, zone, text) => {
    useSettingsStore.setState(new Map([["venue.timezone", zone]]), true);
    const at = new Date(instant);
    expect(`${paperDate(at, "DD.MM.YYYY")} ${paperTime(at, "24h", true)}`).toBe(text);
  },
);

it("writes amounts without grouping, with the code or mark the branding asks for", () => {
  const euro = { currency: "EUR", digits: 2, mark: "€" };
  expect(paperAmount(123456, euro)).toBe("1234.56");
  expect(paperAmount(-5, { ...euro, style: "code" })).toBe("-0.05 EUR");
  expect(paperAmount(1250, { ...euro, style: "symbol" })).toBe("12.50 €");
  expect(paperAmount(1250, { currency: "JPY", digits: 0, mark: "¥" })).toBe("1250");
});

it.each([
  [undefined, "7.70 €"],
  ["bare", "7.70 €"],
  ["symbol", "7.70 €"],
  ["code", "7.70 EUR"],
])("names the currency of an amount in a message's words, whatever the paper's style %s", (style, shown) => {
  expect(paperAmount(770, currencyShown({ currency: "EUR", digits: 2, mark: "€", style }))).toBe(shown);
});

it("numbers an order, a part of a split one, and one that has no number", () => {
  expect(orderNumberText({ id: "x", orderNumber: 42, orderNumberSuffix: 2 })).toBe("42-2");
  expect(orderNumberText({ id: "0b7c1d2e-aaaa-4f-2a91", orderNumber: null })).toBe("#4F2A91");
  expect(pickupNumberText({ orderNumber: 42, orderType: "take_away" }, "auto")).toBe("42");
  expect(pickupNumberText({ orderNumber: 42, orderType: "dine_in" }, "auto")).toBeUndefined();
  expect(pickupNumberText({ orderNumber: 42, orderType: "take_away" }, "never")).toBeUndefined();
});
