import { beforeAll, describe, expect, it } from "vitest";
import { fixedT, type Translate } from "@/i18n";
import type { OrderItemView, OrderKind, OrderView, PrintOp } from "@/native/bindings.gen";
import { UNIT_NAMES } from "../measures";
import { type BagSlipSettings, copiesOf, type KitchenSettings } from "./config";
import type { Printer, Roll } from "./printers";
import { bagSlipOps, characterSample, kioskSlipOps, kitchenTicketOps, testSlipOps } from "./tickets";

const line = (id: string, name: string, lineTotalMinor: number, more: object = {}) =>
  ({
    id,
    name,
    nameI18n: null,
    qty: 1,
    lineTotalMinor,
    status: "fired",
    seat: null,
    note: null,
    modifiers: [],
    ...more,
  }) as unknown as OrderItemView;

const order = (more: Partial<OrderView> = {}) =>
  ({
    id: "0b7c1d2e-aaaa-bbbb-cccc-0000004f2a91",
    orderNumber: 42,
    orderNumberSuffix: null,
    orderType: "dine_in",
    source: "pos",
    brand: null,
    tableId: "T7",
    tabName: null,
    note: null,
    customerNote: null,
    customerDisplayName: null,
    platform: null,
    totalMinor: 2500,
    items: [line("soup", "Soup", 900), line("burger", "Burger", 1600)],
    discounts: [],
    ...more,
  }) as OrderView;

/** An order type that this build does not name: the ticket prints it as it came. */
const takeaway = "takeaway" as string as OrderKind;
const roll: Roll = { paperWidth: "80mm", encoding: "ascii", cutFeedLines: 4 };
const kitchen: KitchenSettings = { timeFormat: "24h", timeSeconds: false, buzzer: false, copies: 1 };
const bag: BagSlipSettings = {
  enabled: true,
  printOn: "auto",
  copies: 1,
  timeFormat: "24h",
  footerLines: [],
  platformLine: true,
  venueNameLine: true,
  addressLine: false,
  phoneLine: false,
  prices: true,
};
const money = { currency: "EUR", digits: 2, mark: "€" };
const firedAt = new Date(2026, 7, 2, 19, 5);

const texts = (ops: PrintOp[]) => ops.flatMap((op) => (op.op === "text" ? [op.text] : []));
const textOp = (ops: PrintOp[], text: string) => ops.find((op) => op.op === "text" && op.text === text);

let kot: Translate;
let bagTexts: Translate;
let receipt: Translate;
// The paper names units in its own language, whatever the screen's: here Russian ones under an English screen.
let units: Translate;
beforeAll(async () => {
  [kot, bagTexts, receipt, units] = await Promise.all([
    fixedT("en", "kot"),
    fixedT("en", "bag"),
    fixedT("en", "receipt"),
    fixedT("ru", UNIT_NAMES),
  ]);
});

const ticket = (more: Partial<OrderView>, ids = ["soup", "burger"], settings = kitchen, paper = roll) =>
  kitchenTicketOps({
    stationName: "Grill",
    order: order(more),
    orderItemIds: ids,
    firedAt,
    roll: paper,
    settings,
    texts: kot,
    units,
    language: "en",
  });

describe("the kitchen ticket", () => {
  it("shows a table large with the order number small, and a counter order by its number alone", () => {
    const atTable = ticket({});
    expect(textOp(atTable, "T7")).toMatchObject({ bold: true, size: [2, 2], align: "center" });
    expect(texts(atTable)).toContain("42  dine_in  19:05");

    const counter = ticket({ tableId: null, orderType: takeaway });
    expect(textOp(counter, "42")).toMatchObject({ size: [2, 2] });
    expect(texts(counter)).toContain("takeaway  19:05");
  });

  it("lists only the fired dishes, with removals shouted, additions, notes and seats", () => {
    const burger = line("burger", "Burger", 1600, {
      nameI18n: JSON.stringify({ ka: "ბურგერი" }),
      qty: 2,
      note: "well done",
      seat: 3,
      modifiers: [
        { name: "onion", kind: "remove" },
        { name: "cheese", kind: "add" },
      ],
    });
    const ops = kitchenTicketOps({
      stationName: "Grill",
      order: order({
        items: [line("soup", "Soup", 900), burger],
        note: "allergy",
        customerNote: "ring twice",
      }),
      orderItemIds: ["burger"],
      course: 2,
      firedAt,
      roll: { ...roll, encoding: "translit" },
      settings: { ...kitchen, buzzer: true, dateFormat: "DD.MM.YYYY" },
      texts: kot,
      units,
      language: "ka",
    });
    expect(ops[0]).toEqual({ op: "raw", bytes: [27, 66, 2, 2] });
    expect(texts(ops)).toContain("42  dine_in  02.08.2026 19:05");
    expect(textOp(ops, ">> COURSE 2")).toMatchObject({ bold: true, size: [1, 2] });
    expect(textOp(ops, "!! ALLERGY")).toMatchObject({ bold: true, size: [1, 2] });
    expect(textOp(ops, "Customer: ring twice")).toMatchObject({ bold: true });
    expect(textOp(ops, "2 x burgeri")).toMatchObject({ bold: true, size: [1, 2] });
    expect(textOp(ops, "   NO ONION")).toMatchObject({ bold: true, size: [1, 2] });
    expect(textOp(ops, "   + cheese")).toMatchObject({ size: [1, 2] });
    expect(texts(ops)).toContain("   ** well done");
    expect(texts(ops)).toContain("   seat 3");
    expect(texts(ops).some((text) => text.includes("Soup"))).toBe(false);
    expect(ops.slice(-2)).toEqual([{ op: "feed", lines: 4 }, { op: "cut" }]);
  });

  it("gives a weighed line its weight in the paper's language, on the ticket and on the bag slip", () => {
    const salmon = line("fish", "Salmon", 2450, { qtyMilli: 350, measure: "kg" });
    const utf8: Roll = { ...roll, encoding: "utf8" };
    expect(texts(ticket({ items: [salmon] }, ["fish"], kitchen, utf8))).toContain("0.35 кг x Salmon");
    expect(texts(slip({ items: [salmon] }, {}, utf8))).toContain("0.35 кг x Salmon   24.50");
  });

  it("folds a guest's control characters out of what reaches the printer", () => {
    const ops = ticket({ customerNote: "\u001b@\u001dV\u0000 hi" });
    // biome-ignore lint/suspicious/noControlCharactersInRegex: the characters that must not get through
    expect(texts(ops).every((text) => !/[\u0000-\u001f]/u.test(text))).toBe(true);
  });

  it.each([
    [5, 3],
    [0, 1],
    [2, 2],
    ["x", 1],
  ])("takes %s copies as %i", (asked, copies) => expect(copiesOf(asked)).toBe(copies));
});

const slip = (more: Partial<OrderView>, settings: Partial<BagSlipSettings> = {}, paper = roll) =>
  bagSlipOps({
    order: order({ orderType: takeaway, tableId: null, ...more }),
    now: firedAt,
    roll: paper,
    settings: { ...bag, ...settings },
    texts: bagTexts,
    units,
    language: "en",
    venue: { name: "Café Tbilisi" },
    platformLabel: "Wolt",
    logoOps: [],
    money,
  });

describe("the bag slip", () => {
  it("puts a short line and its amount on one tall line, and a long one's amount below it", () => {
    const ops = slip({
      items: [
        line("a", "Two burgers", 1600),
        line("b", "Chicken shawarma wrap XL", 1250),
        line("c", "Fries", 500, { status: "voided" }),
      ],
      totalMinor: 2850,
    });
    const short = textOp(ops, "1 x Two burgers    16.00");
    expect(short).toMatchObject({ bold: true, size: [1, 2] });
    expect([..."1 x Two burgers    16.00"].length).toBe(24);
    expect(textOp(ops, "1 x Chicken shawarma wrap XL")).toMatchObject({ size: [1, 2] });
    expect(textOp(ops, "12.50")).toMatchObject({ align: "right" });
    expect(texts(ops)).toContain("ITEMS: 2");
    expect(texts(ops).some((text) => text.includes("Fries"))).toBe(false);
    expect(texts(ops).at(-2)).toBe(`TOTAL${" ".repeat(48 - 5 - 5)}28.50`);
  });

  it("names a platform order by its tab, with the platform above it and the number beside the type", () => {
    const ops = slip({ source: "platform", platform: "wolt", orderType: "delivery", tabName: "Wolt #A12" });
    expect(textOp(ops, "WOLT")).toMatchObject({ size: [1, 2] });
    expect(textOp(ops, "Wolt #A12")).toMatchObject({ size: [2, 2] });
    expect(texts(ops)).toContain("DELIVERY  42  19:05");
    expect(texts(ops)).toContain("Cafe Tbilisi");
  });

  it("leaves the prices out unless asked, and shows discounts with their reasons", () => {
    const plain = bagSlipOps({
      order: order({ orderType: takeaway }),
      now: firedAt,
      roll,
      settings: { ...bag, prices: false },
      texts: bagTexts,
      units,
      venue: {},
      logoOps: [],
    });
    expect(texts(plain)).toContain("1 x Burger");
    expect(texts(plain).some((text) => text.startsWith("TOTAL"))).toBe(false);

    const discounted = slip({
      discounts: [
        { id: "d", orderItemId: null, kind: "amount", value: 200, amountMinor: 200, reason: "regular" },
      ],
    });
    expect(texts(discounted)).toContain(`Discount: regular${" ".repeat(48 - 17 - 5)}-2.00`);
  });
});

describe("the kiosk slip and the test slip", () => {
  it("gives the kiosk's guest a huge number and what to do with it", () => {
    const ops = kioskSlipOps({
      orderNumber: "17",
      headerLines: ["Café"],
      now: firedAt,
      dateFormat: "YYYY-MM-DD",
      timeFormat: "24h",
      roll: { ...roll, paperWidth: "57mm" },
      texts: receipt,
    });
    expect(textOp(ops, "17")).toMatchObject({ size: [4, 4], bold: true });
    expect(texts(ops)).toEqual(expect.arrayContaining(["Your order number", "2026-08-02 19:05"]));
    expect(texts(ops)).toEqual(expect.arrayContaining(["Please pay at the counter and", "say this number"]));
  });

  it("rules a 57 mm printer's test slip at 32 columns and shows each character set's row", () => {
    const printer = { id: "p", name: "Bar", ...roll, paperWidth: "57mm" } as Printer;
    const ops = testSlipOps(
      printer,
      "2026-08-02 19:05",
      "Tessaron",
      characterSample(["Cafe", "კაფე Тбилиси"]),
    );
    expect(texts(ops)).toContain("12345678901234567890123456789012");
    expect(texts(ops)).toContain(`|${"-".repeat(30)}|`);
    expect(texts(ops)).toContain(`-- WIDTH 32 COLS ${"-".repeat(15)}`);
    expect(texts(ops)[0]).toBe("TESSARON TEST");
    expect(texts(ops)).toContain("ascii       (nothing survives)");
    expect(texts(ops)).toContain("translit    kape Tbilisi");
    expect(texts(ops)).toContain("utf8        კაფე Тбилиси");
  });

  it("still shows what each character set keeps of a venue whose texts are all plain ASCII", () => {
    const printer = { id: "p", name: "Bar", ...roll } as Printer;
    const ops = testSlipOps(printer, "", "Tessaron", characterSample(["", "Cafe Aurora", "Rua 5"]));
    expect(texts(ops)).toContain("-- CHARACTER SET ".padEnd(48, "-"));
    expect(texts(ops)).toContain("cp852       Cafe Aurora");
  });
});
