import { describe, expect, it } from "vitest";
import { checkDigitOf } from "@/domain/catalog/barcodes";
import { recognizeGs1 } from "./gs1-recognizer";
import { handoffUrl, recognizeHandoff } from "./handoff";
import { layoutProblem, readGs1WeightLabel, readStoreLabel } from "./labels";
import { labelAmountIn, readingIn } from "./units";

const EUR = { currency: "EUR", sources: [] };
const withCheck = (digits: string) => digits + checkDigitOf(digits);

describe("the GS1 recognizer", () => {
  it.each([
    ["(01)09506000134352(3922)4500", { sku: "09506000134352", unitPriceMinor: 4500 }],
    ["0109506000134352392245", { sku: "09506000134352", unitPriceMinor: 45 }],
    ["(01)09506000134352(3932)9781234", { unitPriceMinor: 1234 }],
    ["(01)09506000134352(3930)9781234", { unitPriceMinor: 123400 }],
    ["https://id.example/01/09506000134352?3922=199&10=B7", { unitPriceMinor: 199, meta: { lot: "B7" } }],
    ["(00)123456789012345675(3922)100", { sku: "00.123456789012345675" }],
  ])("reads %s as one priced line", (code, line) => {
    const recognition = recognizeGs1(code, EUR);
    expect(recognition && "ticket" in recognition && recognition.ticket.lines).toEqual([
      expect.objectContaining({ qty: 1, ...line }),
    ]);
  });

  it.each([
    ["(01)09506000134352(3923)4505", "bad_amount", undefined],
    ["(01)09506000134352(3932)9991234", "currency_unknown", { numeric: "999" }],
    ["(01)09506000134352(3932)8401234", "currency_mismatch", { ticket: "USD", venue: "EUR" }],
    ["(01)09506000134352(10)LOT", "no_price", { code: "09506000134352" }],
    ["(10)LOT(3922)100", "no_identity", undefined],
  ])("refuses %s with %s", (code, rejection, params) => {
    expect(recognizeGs1(code, EUR)).toEqual({ rejection: { code: rejection, params } });
  });

  it("leaves product barcodes with a sound check digit to the catalog", () => {
    // Each of these also reads as an element string with a variable-length identifier.
    for (const digits of ["400638133393", "211234567890", "901234567890", "3012345", "1012345678901"]) {
      expect(recognizeGs1(withCheck(digits), EUR)).toBeUndefined();
    }
    const misread = withCheck("400638133393").replace(/\d$/, (digit) => String((Number(digit) + 1) % 10));
    expect(recognizeGs1(misread, EUR)).toEqual({ rejection: { code: "no_identity", params: undefined } });
  });

  it("gives a serialised code a reference, so that it is added once", () => {
    const recognition = recognizeGs1("(01)09506000134352(21)A1(3922)100", EUR);
    expect(recognition && "ticket" in recognition && recognition.ticket.ref).toBe("gs1:01.09506000134352:A1");
  });
});

describe("the hand-off recognizer", () => {
  const ticket = (fields: object) =>
    JSON.stringify({
      v: 1,
      src: "bar",
      ref: "T-7",
      currency: "eur",
      items: [{ sku: "b1", name: "Beer", qty: 2, priceMinor: 450 }],
      ...fields,
    });

  it("reads the raw form and the address form alike", () => {
    const raw = ticket({
      items: [
        {
          sku: " b1 ",
          name: "Beer",
          nameKa: "ლუდი",
          qty: 2,
          priceMinor: 450,
          minimumAge: 18,
          vatBp: -1,
          meta: { tap: "3", n: 1 },
        },
      ],
    });
    const expected = {
      ticket: {
        recognizer: "handoff",
        src: "bar",
        ref: "T-7",
        currency: "EUR",
        lines: [
          {
            sku: "b1",
            name: "Beer",
            nameI18n: { en: "Beer", ka: "ლუდი" },
            qty: 2,
            unitPriceMinor: 450,
            minimumAge: 18,
            meta: { tap: "3" },
          },
        ],
      },
    };
    expect(recognizeHandoff(raw, EUR)).toEqual(expected);
    expect(recognizeHandoff(handoffUrl("till.example", raw), EUR)).toEqual(expected);
    expect(recognizeHandoff("https://till.example/menu", EUR)).toBeUndefined();
    expect(recognizeHandoff("4006381333931", EUR)).toBeUndefined();
  });

  it.each([
    [ticket({ v: 2 }), "unsupported_version", { version: 2 }],
    [ticket({ v: "1" }), "malformed", undefined],
    ["{not json", "malformed", undefined],
    ["https://x.example/tessaron/handoff/v1?d=%%%", "malformed", undefined],
    [ticket({ items: [] }), "empty", undefined],
    [ticket({ currency: "USD" }), "currency_mismatch", { ticket: "USD", venue: "EUR" }],
    [
      ticket({
        items: [
          { sku: "a", name: "A", qty: 1, priceMinor: 1 },
          { sku: "b", name: "B", qty: 1.5, priceMinor: 1 },
        ],
      }),
      "bad_qty",
      undefined,
    ],
    [ticket({ items: [{ sku: "a", name: "A", qty: 1, priceMinor: -1 }] }), "bad_amount", undefined],
    [ticket({ items: [{ sku: " ", name: "A", qty: 1, priceMinor: 1 }] }), "malformed", undefined],
  ])("refuses a faulty ticket whole: %s", (text, code, params) => {
    expect(recognizeHandoff(text, EUR)).toEqual({ rejection: { code, params } });
  });

  it("takes only the sources it is told to", () => {
    expect(recognizeHandoff(ticket({}), { currency: "EUR", sources: ["kiosk"] })).toEqual({
      rejection: { code: "source_not_allowed", params: { src: "bar" } },
    });
  });
});

describe("weight labels", () => {
  const label = (item: string, weight: string) => withCheck(`2${item}${weight}`);

  it("reads the venue's layout, checking the fixed digits and the check digit", () => {
    expect(readStoreLabel(label("01234", "00350"), "2IIIIIWWWWWC", 3)).toEqual({
      itemCode: "01234",
      qtyMilli: 350,
    });
    expect(readStoreLabel(label("01234", "00350"), "2IIIIIWWWWWC", 1)).toEqual({
      itemCode: "01234",
      qtyMilli: 35000,
    });
    expect(readStoreLabel(label("01234", "01000"), "2IIIIIPPPPPC", 3)).toEqual({
      itemCode: "01234",
      priceMinor: 1000,
    });
    const wrongCheck = label("01234", "00350").replace(/\d$/, (digit) => String((Number(digit) + 1) % 10));
    for (const scan of [
      wrongCheck,
      `${label("01234", "00350")}1`,
      label("01234", "00000"),
      withCheck("301234003500"),
    ])
      expect(readStoreLabel(scan, "2IIIIIWWWWWC", 3)).toBeUndefined();
  });

  it.each([
    ["", "empty"],
    ["2IIIIX", "characters"],
    ["2WWWWC", "no_item"],
    ["2IIIIC", "no_amount"],
    ["2IIIWPC", "both_amounts"],
    ["2IIIIIWWWWWC", undefined],
  ])("checks the layout %s", (layout, problem) => {
    expect(layoutProblem(layout)).toBe(problem);
  });

  it.each([
    ["(01)09506000134352(3103)000350", { qtyMilli: 350, unit: "kg" }],
    ["01095060001343523203001500", { qtyMilli: 1500, unit: "lb" }],
    ["(01)09506000134352(3155)001200", { qtyMilli: 12, unit: "l" }],
    ["(01)09506000134352(3105)001234", undefined],
    ["(01)09506000134352(3103)000000", undefined],
    ["(01)09506000134352(3103)000350(3922)100", undefined],
  ])("reads the GS1 weight label %s", (code, reading) => {
    expect(readGs1WeightLabel(code)).toEqual(reading && { itemCode: "09506000134352", ...reading });
  });
});

describe("units", () => {
  it("converts labels and readings only where it is exact", () => {
    expect(labelAmountIn(1500, "lb", "oz")).toBe(24000);
    expect(labelAmountIn(1500, "lb", "kg")).toBeUndefined();
    expect(readingIn(250000, "g", "jin")).toBe(500);
    expect(readingIn(250100, "g", "jin")).toBeUndefined();
    expect(readingIn(1500, "lb", "oz")).toBe(24000);
    expect(readingIn(1500, "lb", "kg")).toBeUndefined();
  });
});
