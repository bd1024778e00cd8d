import { describe, expect, it } from "vitest";
import type { PurchaseOrder, PurchasingView } from "@/native/bindings.gen";
import { deliverToLines, lineAmount, outstandingOf, quotedTotal, unitPriceOfPack } from "./amounts";
import { purchaseLine } from "./purchase-line.fixture";

describe("what a purchase line comes to", () => {
  it("is whole packs at the pack price, or the unit price rounded half up", () => {
    expect(lineAmount(purchaseLine({ packMilli: 24000, packCostMinor: 1000, unitCostMinor: 42 }))).toBe(2000);
    expect(lineAmount(purchaseLine({ qtyMilli: 2500, unitCostMinor: 333 }))).toBe(833);
    expect(lineAmount(purchaseLine({ qtyMilli: 1500, unitCostMinor: 1 }))).toBe(2);
    expect(lineAmount(purchaseLine())).toBeUndefined();
  });

  it("refuses part of a pack, and a sum beyond what can be written exactly", () => {
    expect(() =>
      lineAmount(purchaseLine({ qtyMilli: 30000, packMilli: 24000, packCostMinor: 1000 })),
    ).toThrow("Order whole packs");
    expect(() =>
      lineAmount(purchaseLine({ qtyMilli: Number.MAX_SAFE_INTEGER, unitCostMinor: Number.MAX_SAFE_INTEGER })),
    ).toThrow("Purchasing amount exceeds the safe integer range");
  });

  it("leaves an order unquoted as soon as one line is", () => {
    expect(
      quotedTotal([purchaseLine({ unitCostMinor: 100 }), purchaseLine({ qtyMilli: 1000, unitCostMinor: 5 })]),
    ).toBe(4805);
    expect(quotedTotal([purchaseLine({ unitCostMinor: 100 }), purchaseLine()])).toBeUndefined();
  });

  it("makes 10.00 a pack of 24 cost 42 each", () => {
    expect(unitPriceOfPack(1000, 24000)).toBe(42);
    expect(() => unitPriceOfPack(1000, 0)).toThrow("Pack size must be positive");
  });
});

it("counts as delivered only the receipts of the order that were not taken back", () => {
  const order = { id: "po" } as PurchaseOrder;
  const receipt = (purchaseOrderId: string, qtyMilli: number, reversed = false) => ({
    receipt: { purchaseOrderId, lines: [{ purchaseLineId: "l1", delivery: { qtyMilli } }] },
    reversed,
  });
  const book = {
    receipts: [receipt("po", 10000), receipt("po", 5000, true), receipt("other", 7000)],
  } as unknown as PurchasingView;
  expect(outstandingOf(book, order, purchaseLine())).toBe(38000);
});

describe("the Deliver to row", () => {
  it.each([
    [
      JSON.stringify({
        trading: { line1: "Rua 1", city: "Lisboa" },
        deliveries: { line1: "Dock 2", phone: " 21 " },
      }),
      ["Dock 2", "21"],
    ],
    [
      JSON.stringify({ trading: { line1: "Rua 1", postcode: "1200", city: "Lisboa" } }),
      ["Rua 1", "Lisboa", "1200"],
    ],
    ["not json", []],
    [JSON.stringify({ billing: { line1: "x" } }), []],
    [null, []],
  ])("from %s is %j", (text, lines) => {
    expect(deliverToLines(text)).toEqual(lines);
  });
});
