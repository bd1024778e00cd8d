import { afterEach, describe, expect, it } from "vitest";
import { useSettingsStore } from "@/domain/settings";
import type { PurchaseOrder } from "@/native/bindings.gen";
import { purchaseOrderDocument } from "./document";
import { purchaseLine } from "./purchase-line.fixture";
import { supplier } from "./supplier.fixture";

const order: PurchaseOrder = {
  id: "po-1",
  revision: 2,
  status: "issued",
  ownerScope: null,
  supplier: supplier({
    revision: 1,
    phone: "+351 1",
    address: "Rua 2",
    identifiers: [{ country: "PT", kind: "NIF", value: "5" }],
  }),
  buyerName: "Café",
  deliveryAddresses: "not json",
  closureNote: null,
  reference: "",
  note: "",
  currency: "EUR",
  currencyDigits: 2,
  lines: [
    purchaseLine({ id: "a", supplierSku: "C", qtyMilli: 24000, unitCostMinor: 50 }),
    purchaseLine({ id: "b", stockUnitId: "unit:b", name: "Ice", measure: "kg", qtyMilli: 1000 }),
  ],
  updatedByStaffId: "x",
};

const texts = (key: string) => key;

afterEach(() => useSettingsStore.setState(new Map(), true));

describe("the purchase order's document", () => {
  it("names the order by its id without a reference, and leaves out a Deliver to row it cannot read", () => {
    const document = purchaseOrderDocument(order, { prices: true, sheet: "a4" }, texts);
    expect(document.metaRows).toEqual([
      { label: "reference", value: "po-1" },
      { label: "status", value: "issued" },
      { label: "supplier", value: "Sol\nRua 2\n+351 1\nPT NIF: 5" },
    ]);
    expect(document.rows).toEqual([
      ["Cola · C", "24 pc", "€12.00"],
      ["Ice", "1 kg", "unknown"],
    ]);
    // The hint for staff about what issuing does stays on the screen: the supplier gets the page.
    expect(document.notes).toEqual(["total: unknown"]);
  });

  it("carries the day it was issued, and writes amounts as the venue does", () => {
    const locale = {
      currency: { decimalSeparator: "comma", symbolPosition: "after" },
      dateFormat: "DD.MM.YYYY",
    };
    useSettingsStore.setState(
      new Map([
        ["venue.currency", "EUR"],
        ["locale", JSON.stringify(locale)],
        ["venue.timezone", "Europe/Berlin"],
      ]),
      true,
    );
    // Half past eleven in the evening in UTC is the next day in Berlin.
    const issued = { ...order, issuedAt: "2027-01-01T23:30:00.000Z", note: "Back door" };
    const document = purchaseOrderDocument(issued, { prices: true, sheet: "a4" }, texts);
    expect(document.metaRows[2]).toEqual({ label: "issued_on", value: "02.01.2027" });
    expect(document.rows[0]?.[2]).toBe("12,00 €");
    expect(document.notes).toEqual(["Back door", "total: unknown"]);
  });

  it("has no price column and no total without prices", () => {
    const document = purchaseOrderDocument(order, { prices: false, sheet: "a4" }, texts);
    expect(document.columns.map(({ label }) => label)).toEqual(["name", "quantity"]);
    expect(document.rows[0]).toEqual(["Cola · C", "24 pc"]);
    expect(document.notes).toEqual([]);
  });
});
