// The PDFs are read back with poppler, as a reader would see them: their sheets, their pages and their text.

import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { beforeAll, describe, expect, it } from "vitest";
import { fixedT, type Translate } from "@/i18n";
import { type PageLayout, readBranding } from "./config";
import { layoutReceiptText, type ReceiptText } from "./layout";
import { type PdfFonts, sheetFor } from "./pdf";
import { type PageTexts, pageDocumentOf, pagePdf } from "./pdf-page";
import { receiptPdf } from "./pdf-slip";
import { tablePdf } from "./pdf-table";
import { goodsReceivedNote, stockCountSheet } from "./stock-sheets";

const folder = mkdtempSync(join(tmpdir(), "pdf-test-"));
const font = (name: string) =>
  readFileSync(join(process.cwd(), "node_modules/dejavu-fonts-ttf/ttf", name)).toString("base64");

let fonts: PdfFonts;
beforeAll(() => {
  fonts = {
    sans: font("DejaVuSans.ttf"),
    sansBold: font("DejaVuSans-Bold.ttf"),
    mono: font("DejaVuSansMono.ttf"),
  };
});

function written(pdf: Uint8Array, name: string): string {
  const path = join(folder, `${name}.pdf`);
  writeFileSync(path, pdf);
  return path;
}

// Poppler warns of the character collection that embedded fonts name; what it reads is what counts.
const poppler = (tool: string, ...args: string[]) =>
  execFileSync(tool, args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
const info = (path: string) => poppler("pdfinfo", path);
const textOf = (path: string, page?: number) =>
  poppler("pdftotext", "-layout", ...(page ? ["-f", String(page), "-l", String(page)] : []), path, "-");

const money = { currency: "GEL", digits: 2, mark: "₾" };
const texts: PageTexts = {
  item: "Item",
  qty: "Qty",
  unitPrice: "Unit price",
  total: "Amount",
  vatRate: "VAT %",
  net: "Net",
  vat: "VAT",
  gross: "Gross",
  billTo: "Bill to",
  payment: "Payment",
  payTo: "Pay to",
  reference: "Reference",
  dueDate: "Due date",
  signature: "Signature",
  page: "Page",
};

const bill = (count: number, more: Partial<ReceiptText> = {}): ReceiptText => ({
  headerLines: ["კაფე თბილისი", "Руставели 12, Тбилиси"],
  title: "BILL — NOT A RECEIPT",
  metaRows: [{ label: "Order", value: "42" }],
  items: Array.from({ length: count }, (_, index) => ({
    title: index % 2 ? `Хачапури по-аджарски ${index + 1}` : `ხაჭაპური ${index + 1}`,
    qty: 1,
    unitPrice: 1500,
    sublines: index % 5 === 0 ? [{ text: "+ ყველი", amount: 200 }] : [],
    vatBp: 1800,
  })),
  totalRows: [
    { label: "VAT 18%", amount: 229 },
    { label: "Total", amount: 1500 * count },
  ],
  paymentRows: [{ label: "Amount Due", amount: 1500 * count }],
  messages: ["** UNPAID — PAYMENT PENDING **", "COPY"],
  footerLines: ["გმადლობთ! Спасибо!"],
  extras: {
    variant: "bill",
    vat: [{ bp: 1800, gross: 1500, vat: 229, net: 1271 }],
    guestRows: [{ label: "Bill to", value: "Nino" }],
    billTo: ["Nino Beridze", "Rustaveli Ave 12"],
    invoiceTitle: "INVOICE",
    copyMark: "COPY",
    unpaidMark: "** UNPAID — PAYMENT PENDING **",
    payment: {
      recipient: "Café Ltd",
      accounts: [{ id: "a", bankName: "TBC", account: "GE00TB0000000000000000", currency: "GEL" }],
      reference: "Order 42 · 2026-08-02",
    },
  },
  ...more,
});

const page = (count: number, layout: PageLayout = {}, sheet: "a4" | "letter" = "a4") =>
  pagePdf(pageDocumentOf(bill(count), { sheet, layout, money, texts }), fonts);

describe("the receipt-shaped PDF", () => {
  it("is as wide as the roll, and a full line of its columns spans the printable width", () => {
    const text = layoutReceiptText(bill(3), { paperWidth: "57mm", encoding: "utf8" }, money);
    const path = written(receiptPdf({ text, paper: "57mm", banner: "42" }, fonts), "roll");
    // 57 mm is 161.6 points.
    expect(info(path)).toMatch(/Page size:\s+161\.\d+ x \d+/u);
    const read = textOf(path);
    expect(read).toContain("კაფე თბილისი");
    expect(read).toContain("Руставели 12, Тбилиси");
    expect(read).toContain("42");

    const boxes = poppler("pdftotext", "-bbox", path, "-");
    const rule = /<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)"[^>]*>={32}<\/word>/u.exec(boxes);
    expect(rule).not.toBeNull();
    // From the 3 mm margin to 3 mm before the edge: 8.5 to 153.1 points.
    expect(Number(rule?.[1])).toBeCloseTo(8.5, 0);
    expect(Number(rule?.[2])).toBeCloseTo(153.1, 0);
  });
});

describe("the page document", () => {
  it("continues a long bill on a second page, repeating the table's head and numbering each page", () => {
    const path = written(page(50), "long-bill");
    expect(info(path)).toMatch(/Pages:\s+2/u);
    expect(info(path)).toMatch(/Page size:\s+595\.\d+ x 841\.\d+/u);
    const first = textOf(path, 1);
    const second = textOf(path, 2);
    expect(first).toContain("კაფე თბილისი");
    expect(first).toContain("Page 1 / 2");
    expect(second).toMatch(/Item\s+Qty\s+Unit price\s+Amount/u);
    expect(second).toContain("Page 2 / 2");
    expect(second).toContain("Хачапури по-аджарски 50");
    expect(second).toContain("გმადლობთ! Спасибо!");
  });

  it("titles a bill as an invoice and copy when asked, without the unpaid box", () => {
    const invoice = textOf(written(page(3, { invoiceTitle: true }), "invoice"));
    expect(invoice).toContain("INVOICE — COPY");
    expect(invoice).not.toContain("UNPAID");
    expect(invoice).toContain("PAYMENT");
    expect(invoice).toContain("TBC · GE00TB0000000000000000 · GEL");
    // The bill-to block shows, so the guest row of the same name does not.
    expect(invoice.match(/Bill to/gu)).toHaveLength(1);

    const plain = textOf(written(page(3), "bill"));
    expect(plain).toContain("BILL — NOT A RECEIPT");
    expect(plain).toContain("UNPAID — PAYMENT PENDING");
  });

  it("fits more lines on a compact page than on a comfortable one", () => {
    const onFirstPage = (layout: PageLayout) =>
      (
        textOf(written(page(60, layout), `density-${JSON.stringify(layout).length}`), 1).match(
          /ხაჭაპური|Хачапури/gu,
        ) ?? []
      ).length;
    expect(onFirstPage({ density: "compact" })).toBeGreaterThan(onFirstPage({}));
  });

  it("shows VAT rates in a column and a table only as the layout asks", () => {
    const withRates = textOf(written(page(2, { vatRateColumn: true, vatBreakdown: false }), "rates"));
    expect(withRates).toMatch(/VAT %/u);
    expect(withRates).not.toMatch(/Net\s+VAT\s+Gross/u);
    expect(textOf(written(page(2), "table"))).toMatch(/Net\s+VAT\s+Gross/u);
  });

  it.each([
    [14.5, 14],
    [30, 30],
    [0.5, undefined],
    ["7", undefined],
  ])("takes %s days until a bill is due as %s", (dueDays, days) => {
    expect(readBranding({ pageLayout: { dueDays } }).pageLayout?.dueDays).toBe(days);
  });

  it.each([
    [undefined, "MX", "letter"],
    ["a4", "MX", "a4"],
    [undefined, "GE", "a4"],
    [undefined, "us", "letter"],
  ] as const)("prints on the office printer's %s sheet in %s as %s", (printer, country, sheet) => {
    expect(sheetFor(printer, country)).toBe(sheet);
  });
});

describe("the stock sheets", () => {
  let stock: Translate;
  beforeAll(async () => {
    stock = await fixedT("en", "stock");
  });

  it("leaves the Counted and Note boxes empty, and says when an item was never counted", () => {
    const sheet = stockCountSheet(
      [
        { name: "Молоко", brand: "Сады", unit: "l", onHandMilli: 12500 },
        { name: "ყველი", unit: "kg" },
      ],
      { date: "2026-08-02", countedBy: "Nino" },
      stock,
      ["Café"],
      "a4",
      "Page",
    );
    const path = written(tablePdf(sheet, fonts), "count-sheet");
    const text = textOf(path);
    expect(text).toContain("STOCK COUNT SHEET");
    expect(text).toMatch(/Молоко \(Сады\)\s+l\s+12\.5 l/u);
    expect(text).toMatch(/ყველი\s+kg\s+Not counted\s*\n/u);
    expect(text).toContain("never zero.");
    expect(text).toMatch(/Counted by\s+Checked by/u);
    expect(text).toContain("Page 1 / 1");
  });

  it("gives a goods received note cost and lot columns only when some line has them", () => {
    const note = (lines: Parameters<typeof goodsReceivedNote>[0]) =>
      textOf(
        written(
          tablePdf(
            goodsReceivedNote(lines, { date: "2026-08-02" }, stock, ["Café"], "letter", "Page"),
            fonts,
          ),
          "grn",
        ),
      );
    const plain = note([{ name: "Flour", unit: "kg", qtyMilli: 25000 }]);
    expect(plain).toMatch(/Item\s+Unit\s+Qty\s*\n/u);
    const full = note([{ name: "Flour", unit: "kg", qtyMilli: 25000, unitCost: "1.20", lot: "L7" }]);
    expect(full).toMatch(/Item\s+Unit\s+Qty\s+Unit cost\s+Lot\s+Expires/u);
    expect(full).toMatch(/Flour\s+kg\s+25\s+1\.20\s+L7/u);
  });
});
