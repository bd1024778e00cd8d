import { beforeAll, describe, expect, it } from "vitest";
import { fixedT } from "@/i18n";
import type { CheckView, OrderView } from "@/native/bindings.gen";
import { UNIT_NAMES } from "../../measures";
import { useSettingsStore } from "../../settings";
import { readBranding } from "../config";
import { layoutReceiptText, twoColumns } from "../layout";
import { checkReceipt } from "./check-receipt";
import { giftReceiptText } from "./gift-receipt";
import { orderReceipt } from "./order-receipt";
import type { PaperContext } from "./paper";
import { reservationSlipText } from "./reservation-slip";
import { returnSlip } from "./return-slip";

const line = (id: string, name: string, lineTotalMinor: number, more: object = {}) => ({
  id,
  name,
  qty: 1,
  qtyMilli: 1000,
  measure: null,
  priceBasis: 1,
  unitPriceMinor: lineTotalMinor,
  lineTotalMinor,
  status: "fired",
  source: null,
  vatBp: null,
  modifiers: [],
  ...more,
});

const order = (more: Partial<OrderView> = {}) =>
  ({
    id: "0b7c1d2e-aaaa-bbbb-cccc-0000004f2a91",
    orderNumber: 42,
    orderNumberSuffix: null,
    receiptNumber: null,
    receiptSeries: null,
    orderType: "dine_in",
    tableId: "4",
    tabName: null,
    status: "open",
    openedAt: "2026-08-02T17:30:00Z",
    closedAt: null,
    guestCount: 2,
    customerDisplayName: null,
    totalMinor: 2500,
    paidMinor: 0,
    // Wine at the headline rate of 20 %, bread at 5 %.
    items: [line("wine", "Douro red", 2000), line("bread", "Bread", 500, { vatBp: 500 })],
    discounts: [],
    charges: [],
    tenders: [],
    ...more,
  }) as OrderView;

const tender = (method: string, amountMinor: number, more: object = {}) => ({
  id: `t-${method}`,
  checkId: null,
  method,
  platform: null,
  amountMinor,
  tipMinor: 0,
  changeMinor: 0,
  roundingMinor: 0,
  ...more,
});

let context: PaperContext;
beforeAll(async () => {
  context = {
    branding: readBranding({}),
    texts: await fixedT("en", "receipt"),
    // A document names units in its own language, whatever the screen's: here Russian ones under an English screen.
    units: await fixedT("ru", UNIT_NAMES),
    money: { currency: "EUR", digits: 2, mark: "€" },
    venueName: "Café Aurora",
    headlineVatBp: 2000,
    now: new Date(2026, 7, 2, 19, 42),
  };
});

const lay = (document: Parameters<typeof layoutReceiptText>[0], paperWidth: "80mm" | "57mm" = "80mm") =>
  layoutReceiptText(document, { paperWidth, encoding: "utf8" }, context.money).split("\n");

describe("the bill and the receipt of an order", () => {
  it("bills what is still due, and the same order's receipt lists the payments instead", () => {
    const partly = order({ paidMinor: 1000, tenders: [tender("card", 1000)] as OrderView["tenders"] });
    const bill = lay(orderReceipt(partly, context, { variant: "bill" }));
    expect(bill).toContain(twoColumns("Amount Due:", "15.00", 48));
    expect(bill).toContain(`${" ".repeat(9)}** UNPAID — PAYMENT PENDING **`);
    expect(bill.join("\n")).toContain("BILL — NOT A RECEIPT");

    const receipt = lay(orderReceipt(partly, context, { variant: "receipt", copy: true }));
    expect(receipt).toContain(twoColumns("Card:", "10.00", 48));
    expect(receipt.join("\n")).not.toContain("Amount Due");
    expect(receipt.some((row) => row.trim() === "SALES RECEIPT — COPY")).toBe(true);
    expect(receipt.some((row) => row.trim() === "COPY")).toBe(true);
  });

  it("counts every charge in the VAT, and shows discounts and charges under a subtotal", () => {
    const charged = order({
      totalMinor: 2650,
      discounts: [{ id: "d", orderItemId: null, kind: "amount", value: 100, amountMinor: 100, reason: "" }],
      charges: [
        {
          chargeId: "s",
          label: "Service",
          kind: "charge",
          basis: "percent",
          percentBp: 1000,
          amountMinor: 250,
        },
        {
          chargeId: "c",
          label: "Cover",
          kind: "charge",
          basis: "fixed_per_guest",
          unitAmountMinor: 150,
          amountMinor: 300,
        },
        {
          chargeId: "x",
          label: "Struck",
          kind: "charge",
          basis: "fixed_per_order",
          amountMinor: 999,
          removed: true,
        },
      ] as unknown as OrderView["charges"],
    });
    const rows = lay(orderReceipt(charged, context, { variant: "bill" }));
    expect(rows).toContain(twoColumns("Cover", "3.00", 48));
    expect(rows).toContain("  2 x 1.50");
    expect(rows).toContain(twoColumns("Subtotal:", "28.00", 48));
    expect(rows).toContain(twoColumns("Discount:", "-1.00", 48));
    expect(rows).toContain(twoColumns("Service (10%):", "2.50", 48));
    // 500 at 5 % and 2000 + 250 + 300 at 20 %, less the discount spread 20:5 over them.
    expect(rows).toContain(twoColumns("VAT 5%:", "0.23", 48));
    expect(rows).toContain(twoColumns("VAT 20%:", "4.11", 48));
    expect(rows.join("\n")).not.toContain("Struck");
  });

  it("prints a comped line with its comp, drops a voided one, and names an order without a number", () => {
    const rows = lay(
      orderReceipt(
        order({
          orderNumber: null,
          items: [
            line("wine", "Douro red", 2000, { status: "comped" }),
            line("bread", "Bread", 500, { status: "voided" }),
            line("cheese", "Serra cheese", 900, {
              measure: "kg",
              qtyMilli: 300,
              unitPriceMinor: 3000,
              modifiers: [{ name: "Honey", kind: "add", priceDeltaMinor: 500 }],
            }),
          ] as unknown as OrderView["items"],
        }),
        context,
        { variant: "bill" },
      ),
    );
    expect(rows).toContain(twoColumns("Order:", "#4F2A91", 48));
    expect(rows).toContain(twoColumns("  Comp (on the house)", "-20.00", 48));
    expect(rows.join("\n")).not.toContain("Bread");
    expect(rows).toContain("  0.3 кг x 30.00/кг");
    expect(rows).toContain("  1 x 9.00");
    expect(rows).toContain(twoColumns("  + Honey", "1.50", 48));
  });

  it("cuts a long name on narrow paper and keeps the amount at the line's end", () => {
    const long = order({
      items: [line("a", "Slow-roasted pork belly with apple", 1850)] as unknown as OrderView["items"],
    });
    const rows = lay(orderReceipt(long, context, { variant: "bill" }), "57mm");
    expect(rows).toContain(twoColumns("Slow-roasted pork ", "18.50", 32));
    expect(rows.every((row) => [...row].length <= 32)).toBe(true);
  });
});

describe("the receipt of one check", () => {
  const split = order({
    status: "split",
    charges: [
      { chargeId: "s", label: "Service", kind: "charge", basis: "percent", amountMinor: 250 },
    ] as unknown as OrderView["charges"],
    totalMinor: 2750,
  });
  const check = (lines: CheckView["lines"], amountMinor: number) =>
    ({
      id: "k1",
      seq: 0,
      amountMinor,
      paidMinor: 0,
      lines,
      customerDisplayName: null,
    }) as unknown as CheckView;
  const vatRows = (document: ReturnType<typeof checkReceipt>) =>
    document.totalRows
      .filter(({ label }) => label.startsWith("VAT"))
      .map(({ label, amount }) => [label, amount]);

  it("of lines carries each line at its own rate and its share of the charges at the headline rate", () => {
    const bread = checkReceipt(
      split,
      check([{ orderItemId: "bread", qty: 1, amountMinor: 500 }], 550),
      { n: 1, of: 2 },
      context,
      "bill",
    );
    // Not 550 at 20 %: the bread is at 5 % and only the share of the service is at 20 %.
    expect(vatRows(bread)).toEqual([
      ["VAT 5%", 24],
      ["VAT 20%", 8],
    ]);
    expect(bread.totalRows).toContainEqual({ label: "Share of charges", amount: 50 });
    expect(bread.metaRows).toContainEqual({ label: "Check", value: "Check 1 of 2" });
    expect(bread.messages).toEqual(["Due now"]);
  });

  it("of an amount is spread over the order's own breakdown", () => {
    const half = checkReceipt(split, check([], 1375), { n: 2, of: 2 }, context, "receipt");
    // The order is 500 at 5 % and 2250 at 20 %; half of it keeps those proportions.
    expect(vatRows(half)).toEqual([
      ["VAT 5%", 12],
      ["VAT 20%", 188],
    ]);
  });
});

describe("every text of a document", () => {
  const hostile = order({
    items: [
      line("a", "Soup\x1B\x70\x00\x19\xFA\x1DVA\x00 of the day", 500, {
        modifiers: [{ name: "\x1B@extra", kind: "add", priceDeltaMinor: 0 }],
      }),
    ] as unknown as OrderView["items"],
    tableId: "4\x1Bd\x09",
  });

  it.each(["ascii", "utf8", "cp852", "translit"] as const)(
    "reaches a %s printer as text alone",
    (encoding) => {
      const money = { currency: "EUR", digits: 2, mark: "\x1B€", style: "symbol" };
      const text = layoutReceiptText(
        orderReceipt(hostile, context, { variant: "bill" }),
        { paperWidth: "80mm", encoding },
        money,
      );
      const gift = giftReceiptText(hostile, context, { paperWidth: "80mm", encoding });
      const booking = reservationSlipText(
        {
          party: "\x1B@Silva",
          startsAt: new Date(2026, 7, 7, 20, 30),
          durationMinutes: 90,
          places: ["T4\x1Bi"],
          phone: "+351\x1Dv0",
          deposit: "\x1Bp\x00",
          depositNote: "kept\x07",
          note: "cake\x1B\x70\x00\x19\xFA at nine",
        },
        context,
        { paperWidth: "80mm", encoding },
      );
      // biome-ignore lint/suspicious/noControlCharactersInRegex: looking for any control character but the line feed
      const control = /[\u0000-\u0009\u000B-\u001F\u007F]/u;
      for (const paper of [text, gift, booking]) expect(paper).not.toMatch(control);
      expect(text).toContain("Soup");
    },
  );
});

describe("what a page adds to a bill", () => {
  it("names the customer, and where and by when to pay", () => {
    const paying = {
      ...context,
      legalEntity: {
        name: "Aurora & Filhos, Lda.",
        paymentAccounts: [
          { id: "main", bankName: "Banco Norte", account: "PT50 0000 0000" },
          { id: "old", bankName: "Banco Sul", account: "PT50 1111 1111" },
          { id: "blank", bankName: "Nothing yet" },
        ],
      },
      branding: readBranding({ pageLayout: { paymentAccountIds: ["main", "blank"], dueDays: 14 } }),
    };
    const customer = { kind: "company", displayName: "Ana", legalName: "Ana Lda.", vatNumber: "PT123" };
    const bill = orderReceipt(order({ customerDisplayName: "Ana" }), paying, { variant: "bill", customer });
    expect(bill.extras?.billTo).toEqual(["Ana Lda.", "VAT no. PT123"]);
    expect(bill.extras?.guestRows).toContainEqual({ label: "Bill to", value: "Ana" });
    expect(bill.extras?.payment).toMatchObject({
      recipient: "Aurora & Filhos, Lda.",
      accounts: [{ id: "main" }],
      reference: "Order 42 · 2026-08-02",
      dueDate: "2026-08-16",
    });
    expect(orderReceipt(order(), paying, { variant: "receipt" }).extras?.payment).toBeUndefined();
  });

  it("counts the days to pay in the venue's calendar, whatever this device's zone", () => {
    // Lisbon's clocks go forward on 28 March: a bill of 23:30 on the 27th is due on 10 April, as the venue counts,
    // though fourteen days of a device on UTC end at 00:30 on the 11th in Lisbon.
    const zone = process.env.TZ;
    process.env.TZ = "UTC";
    useSettingsStore.setState(new Map([["venue.timezone", "Europe/Lisbon"]]), true);
    try {
      const paying = {
        ...context,
        now: new Date("2027-03-27T23:30:00Z"),
        legalEntity: { name: "Aurora & Filhos, Lda.", paymentAccounts: [] },
        branding: readBranding({ pageLayout: { dueDays: 14 } }),
      };
      expect(orderReceipt(order(), paying, { variant: "bill" }).extras?.payment).toMatchObject({
        reference: "Order 42 · 2027-03-27",
        dueDate: "2027-04-10",
      });
    } finally {
      if (zone === undefined) delete process.env.TZ;
      else process.env.TZ = zone;
      useSettingsStore.setState(new Map(), true);
    }
  });
});

describe("the return slip", () => {
  it("values what came back after its discounts and its share of the order's, rounded half up", () => {
    const sold = order({
      items: [
        line("wine", "Douro red", 2000, { qty: 2, qtyMilli: 2000 }),
        line("bread", "Bread", 500),
      ] as unknown as OrderView["items"],
      discounts: [
        { id: "d1", orderItemId: "wine", kind: "amount", value: 200, amountMinor: 200, reason: "" },
        { id: "d2", orderItemId: null, kind: "amount", value: 101, amountMinor: 101, reason: "" },
      ] as OrderView["discounts"],
    });
    const slip = returnSlip(
      sold,
      {
        lines: [
          { orderItemId: "wine", qtyMilli: 1000 },
          { orderItemId: "bread", qtyMilli: 1000 },
        ],
        refunds: [{ method: "card", amountMinor: 1300 }],
        reason: "Faulty",
      },
      context,
    );
    // Wine 1800 and bread 500 share the 101 off: bread round(101 × 500 / 2300) = 22, the wine the rest.
    // One of two bottles is (1800 − 79) / 2 = 860.5, which rounds up.
    expect(slip.items.map(({ title, qty, total }) => [title, qty, total])).toEqual([
      ["Douro red", 1, 861],
      ["Bread", 1, 478],
    ]);
    expect(slip.totalRows).toEqual([{ label: "Goods returned", amount: 1339 }]);
    expect(slip.paymentRows).toEqual([{ label: "Back to Card", amount: 1300 }]);
    expect(slip.metaRows).toContainEqual({ label: "Reason", value: "Faulty" });
  });
});

describe("a booking's slip", () => {
  it("lists the booking in two columns and wraps the deposit's note under it", () => {
    const slip = reservationSlipText(
      {
        party: "Silva",
        startsAt: new Date(2026, 7, 7, 20, 30),
        durationMinutes: 120,
        guests: 6,
        places: ["T4", "T5"],
        deposit: "50.00",
        depositNote: "Kept when the party does not come and has not called to say so",
        note: "Window seats",
      },
      context,
      { paperWidth: "57mm", encoding: "ascii" },
    ).split("\n");
    expect(slip).toEqual(
      expect.arrayContaining([
        twoColumns("Name", "Silva", 32),
        twoColumns("Time", "20:30", 32),
        twoColumns("Duration", "120 min", 32),
        twoColumns("Table", "T4, T5", 32),
        twoColumns("Deposit", "50.00", 32),
        "  Kept when the party does not",
        "  come and has not called to say",
        "  so",
        "Window seats",
        twoColumns("Printed", "2026-08-02 19:42", 32),
      ]),
    );
    expect(slip.some((row) => row.trim() === "RESERVATION")).toBe(true);
    expect(slip.join("\n")).not.toContain("Phone");
  });
});
