import { describe, expect, it } from "vitest";
import { draftFaults, draftOf, lineOf, switchCounting } from "./edited-line";
import { purchaseLine } from "./purchase-line.fixture";

const line = purchaseLine({ packMilli: 24000 });

describe("the line editor", () => {
  it("saves packs with the pack's price and its unit share, and a trimmed item code", () => {
    const draft = { ...draftOf(line, 24000, 2), price: "10.00", supplierSku: " C-24 " };
    expect(draft.inPacks).toBe(true);
    expect(draft.quantity).toBe("2");
    expect(lineOf(line, draft, 24000, 2)).toMatchObject({
      qtyMilli: 48000,
      packMilli: 24000,
      packCostMinor: 1000,
      unitCostMinor: 42,
      supplierSku: "C-24",
    });
  });

  it("counts in the measure without a pack, and a blank price is not quoted", () => {
    const draft = switchCounting({ ...draftOf(line, 24000, 2), price: "10.00" }, 24000);
    expect(draft).toMatchObject({ inPacks: false, quantity: "48", price: "" });
    expect(lineOf(line, { ...draft, quantity: "2,5", price: "1.5" }, 24000, 2)).toMatchObject({
      qtyMilli: 2500,
      packMilli: null,
      unitCostMinor: 150,
      packCostMinor: null,
    });
    expect(switchCounting({ ...draft, quantity: "30" }, 24000).quantity).toBe("2");
  });

  it.each([
    [{ quantity: "1.5" }, "quantity"],
    [{ quantity: "0" }, "quantity"],
    [{ quantity: "x" }, "quantity"],
    [{ quantity: "-2", inPacks: false }, "quantity"],
    [{ price: "-1" }, "price"],
    [{ price: "1.005" }, "price"],
    [{ price: "abc" }, "price"],
  ])("is not done with %j, and marks its %s box", (patch, box) => {
    const draft = { ...draftOf(line, 24000, 2), ...patch };
    expect(lineOf(line, draft, 24000, 2)).toBeUndefined();
    const faults = draftFaults(draft, 24000, 2);
    expect(Object.keys(faults).filter((key) => faults[key as keyof typeof faults])).toEqual([box]);
  });

  it("marks no box of a line that is done", () => {
    const draft = { ...draftOf(line, 24000, 2), price: "" };
    expect(lineOf(line, draft, 24000, 2)).toBeDefined();
    expect(draftFaults(draft, 24000, 2)).toEqual({ quantity: false, price: false });
  });
});
