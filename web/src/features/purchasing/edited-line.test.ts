import { describe, expect, it } from "vitest";
import { draftOf, lineOf, switchCounting } from "./edited-line";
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
    [{ quantity: "1.5" }],
    [{ quantity: "0" }],
    [{ quantity: "x" }],
    [{ price: "-1" }],
    [{ price: "1.005" }],
  ])("is not done with %j", (patch) => {
    expect(lineOf(line, { ...draftOf(line, 24000, 2), ...patch }, 24000, 2)).toBeUndefined();
  });
});
