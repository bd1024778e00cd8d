import { describe, expect, it } from "vitest";
import type { OrderView } from "@/native/bindings.gen";
import { checkVatBreakdown, vatBreakdown } from "./vat-breakdown";

const HEADLINE = 1800;

const item = (id: string, lineTotalMinor: number, vatBp: number | null, status = "pending") => ({
  id,
  lineTotalMinor,
  vatBp,
  status,
});
const discount = (amountMinor: number, orderItemId: string | null = null) => ({ amountMinor, orderItemId });
const charge = (amountMinor: number, kind = "charge", removed = false) => ({ amountMinor, kind, removed });
const order = (items: object[], discounts: object[] = [], charges: object[] = []) =>
  ({ items, discounts, charges }) as unknown as OrderView;

// Wine at the headline rate, bread at a reduced one.
const wineAndBread = order([item("wine", 2000, 1800), item("bread", 1000, 500)]);

const rates = (rows: { bp: number; gross: number; vat: number }[]) =>
  rows.map(({ bp, gross, vat }) => [bp, gross, vat]);

describe("the VAT of an order", () => {
  it("spreads an order discount by the rates' sums, the remainder to the largest", () => {
    const discounted = order(wineAndBread.items, [discount(100)]);
    expect(rates(vatBreakdown(discounted, HEADLINE))).toEqual([
      [500, 967, 46],
      [1800, 1933, 295],
    ]);
  });

  it("takes a line's discount off its own rate, every charge at the headline rate, and no voided line", () => {
    const figures = order(
      [item("wine", 2000, null), item("bread", 1000, 500), item("cake", 700, 500, "voided")],
      [discount(200, "bread"), discount(50, "cake")],
      [charge(300), charge(99, "charge", true), charge(60, "discount")],
    );
    expect(rates(vatBreakdown(figures, HEADLINE))).toEqual([
      [500, 785, 37],
      [1800, 2255, 344],
    ]);
  });
});

describe("the VAT of one check", () => {
  const line = (orderItemId: string, amountMinor: number) => ({ orderItemId, qty: 1, amountMinor });

  it.each([
    ["of the bread alone is at the bread's rate", [line("bread", 1000)], 1000, [[500, 1000, 48]]],
    [
      "with a share of the charges carries it at the headline rate",
      [line("bread", 1000)],
      1100,
      [
        [500, 1000, 48],
        [1800, 100, 15],
      ],
    ],
    [
      "with a share of the discounts spreads it over its own lines",
      [line("wine", 2000), line("bread", 1000)],
      2900,
      [
        [500, 967, 46],
        [1800, 1933, 295],
      ],
    ],
    [
      "of half the amount takes half of every rate",
      [],
      1500,
      [
        [500, 500, 24],
        [1800, 1000, 153],
      ],
    ],
  ])("%s", (_, lines, amountMinor, expected) => {
    const rows = checkVatBreakdown(wineAndBread, { lines, amountMinor }, HEADLINE);
    expect(rates(rows)).toEqual(expected);
    expect(rows.reduce((sum, { gross }) => sum + gross, 0)).toBe(amountMinor);
  });

  it("of an order with nothing left to share is at the headline rate", () => {
    expect(rates(checkVatBreakdown(order([]), { lines: [], amountMinor: 500 }, HEADLINE))).toEqual([
      [1800, 500, 76],
    ]);
  });
});
