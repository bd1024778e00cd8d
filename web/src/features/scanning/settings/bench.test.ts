import { describe, expect, it } from "vitest";
import { shapeOf, urlFault } from "./bench-verdict";
import { contractProblems } from "./contract";

describe("the bench", () => {
  it("holds a hand-off payload against the contract field by field", () => {
    const payload = JSON.stringify({
      v: 1,
      src: "bar",
      currency: "EURO",
      extra: true,
      items: [{ sku: "a", name: "A", qty: "2", priceTetri: 100 }, 7],
    });
    expect(contractProblems(payload)).toEqual([
      { path: "ref", kind: "missing" },
      { path: "currency", kind: "bad_value" },
      { path: "extra", kind: "unknown" },
      { path: "items[0].qty", kind: "wrong_type" },
      { path: "items[0].priceMinor", kind: "missing" },
      { path: "items[0].priceTetri", kind: "renamed", now: "priceMinor" },
      { path: "items[1]", kind: "wrong_type" },
    ]);
    expect(contractProblems("[1]")).toBeUndefined();
  });

  it.each([
    ["]E04006381333931", { kind: "symbology", identifier: "]E0" }],
    ["4006381333931", { kind: "gtin", length: 13, checks: true }],
    ["4006381333932", { kind: "gtin", length: 13, checks: false }],
    ["080442957X", { kind: "isbn10", checks: true }],
    ["CODE-39 $", { kind: "code39" }],
    ["héllo", { kind: "text" }],
  ])("says what %s looks like", (text, shape) => {
    expect(shapeOf(text)).toEqual(shape);
  });

  it("finds addresses that a keyboard layout garbled", () => {
    expect(urlFault("https://till.example/tessaron/handoff/v1?d=eyJ2IjoxfQ")).toBeUndefined();
    expect(urlFault("https://till.example/ä")).toBe("characters");
    expect(urlFault("https:/till.example")).toBe("shape");
  });
});

describe("the self-test", () => {
  it("names each kind of difference, most frequent first", async () => {
    const { compareScan } = await import("./self-test");
    expect(compareScan("https://a/b?c=1", "https://a/b?c=1")).toEqual([]);
    expect(compareScan("y-z/y", "z?y/z")).toEqual([
      { difference: { kind: "changed", sent: "y", arrived: "z" }, count: 2 },
      { difference: { kind: "changed", sent: "-", arrived: "?" }, count: 1 },
      { difference: { kind: "changed", sent: "z", arrived: "y" }, count: 1 },
    ]);
    expect(compareScan("a^e1", "aê")).toEqual([
      { difference: { kind: "dead_key", sent: "^e", arrived: "ê" }, count: 1 },
      { difference: { kind: "missing", sent: "1" }, count: 1 },
    ]);
    expect(compareScan("ab", "abc")).toEqual([{ difference: { kind: "extra", arrived: "c" }, count: 1 }]);
    expect(compareScan("x".repeat(1025), "x")).toBeUndefined();
  });

  it("draws an EAN-13 and a UPC-A alike", async () => {
    const { eanModules } = await import("../codes/ean");
    const bars = eanModules("4006381333931");
    expect(bars).toHaveLength(95);
    expect(eanModules("036000291452")).toHaveLength(95);
    expect(eanModules("12345")).toBeUndefined();
    // The guards at both ends and in the middle.
    expect(bars?.slice(0, 3)).toEqual([true, false, true]);
    expect(bars?.slice(45, 50)).toEqual([false, true, false, true, false]);
  });
});

describe("the samples", () => {
  it("read at the till as what they show", async () => {
    const { gs1Sample, storeSample } = await import("./samples");
    const { readGs1WeightLabel, readStoreLabel } = await import("../codes/labels");
    const { recognizeGs1 } = await import("../codes/gs1-recognizer");
    const choice = { gtin: "5901234123457", batch: "B 7", serial: "S_1" };

    const weighed = gs1Sample({ ...choice, amount: "weight" });
    expect(readGs1WeightLabel(weighed.text)).toEqual({
      itemCode: "05901234123457",
      qtyMilli: 350,
      unit: "kg",
    });
    expect(weighed.written[0]).toBe("(01)05901234123457(3103)000350(10)B7(21)S_1");

    const priced = recognizeGs1(gs1Sample({ ...choice, amount: "price" }).text, {
      currency: "EUR",
      sources: [],
    });
    expect(priced && "ticket" in priced && priced.ticket).toMatchObject({
      ref: "gs1:01.05901234123457:S_1",
      lines: [{ unitPriceMinor: 450, meta: { lot: "B7", serial: "S_1" } }],
    });

    const label = storeSample("2IIIIIWWWWWC");
    expect(readStoreLabel(label.text, "2IIIIIWWWWWC", 3)).toEqual({ itemCode: "12345", qtyMilli: 350 });
    expect(label.drawing).toEqual({ kind: "ean", digits: label.text });
    // Without a check digit at the end no scanner would read the bars.
    expect(storeSample("2IIIIIWWWWW0").drawing).toBeUndefined();
  });
});
