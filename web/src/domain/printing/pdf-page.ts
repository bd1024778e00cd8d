// A bill or receipt laid out on an office sheet: the page document, and its PDF.

import { jsPDF } from "jspdf";
import type { PaymentAccount } from "../venue/settings";
import type { PageLayout } from "./config";
import { type PaperMoney, paperAmount, type ReceiptText } from "./layout";
import {
  ACCENTS,
  bytesOf,
  drawImage,
  FILL,
  MARGIN,
  MUTED,
  numberPages,
  type PdfFonts,
  type PdfImage,
  RULE,
  SHEETS,
  Sheets,
  TEXT,
  withFonts,
} from "./pdf";
import type { Sheet } from "./printers";

export interface PageTexts {
  item: string;
  qty: string;
  unitPrice: string;
  total: string;
  vatRate: string;
  net: string;
  vat: string;
  gross: string;
  billTo: string;
  payment: string;
  payTo: string;
  reference: string;
  dueDate: string;
  signature: string;
  page: string;
}

export interface PageItem {
  title: string;
  qty: string;
  unitPrice: string;
  total: string;
  vatRate?: string;
  sublines: { text: string; amount?: string }[];
}

export interface PageDocument {
  sheet: Sheet;
  layout: ResolvedLayout;
  banner?: string;
  logo?: PdfImage;
  headerLines: string[];
  title: string;
  billTo?: { heading: string; lines: string[] };
  payment?: {
    heading: string;
    recipient?: { label: string; value: string };
    accounts: { heading: string; lines: string[] }[];
    reference: { label: string; value: string };
    dueDate?: { label: string; value: string };
  };
  metaRows: { label: string; value: string }[];
  guestRows: { label: string; value: string }[];
  columns: { item: string; qty: string; unitPrice: string; total: string; vatRate?: string };
  items: PageItem[];
  totalRows: { label: string; value: string }[];
  paymentRows: { label: string; value: string }[];
  vat?: { headings: { rate: string; net: string; vat: string; gross: string }; rows: string[][] };
  messages: string[];
  notes: string[];
  signatureLabel?: string;
  footerLines: string[];
  pageWord: string;
}

export interface ResolvedLayout {
  header: "centered" | "letterhead";
  accent: string;
  density: "comfortable" | "compact";
  vatRateColumn: boolean;
  vatBreakdown: boolean;
  guestBlock: boolean;
  notes: string;
  signatureLine: boolean;
  pageNumbers: boolean;
  billTo: boolean;
  paymentBlock: boolean;
  invoiceTitle: boolean;
}

/** The branding's page layout with every option read, and its default where it says nothing usable. */
export function resolveLayout(layout: PageLayout | undefined): ResolvedLayout {
  const on = (key: string, otherwise: boolean) =>
    typeof layout?.[key] === "boolean" ? (layout[key] as boolean) : otherwise;
  const accent = typeof layout?.accent === "string" && layout.accent in ACCENTS ? layout.accent : "none";
  return {
    header: layout?.header === "letterhead" ? "letterhead" : "centered",
    accent,
    density: layout?.density === "compact" ? "compact" : "comfortable",
    vatRateColumn: on("vatRateColumn", false),
    vatBreakdown: on("vatBreakdown", true),
    guestBlock: on("guestBlock", true),
    notes: typeof layout?.notes === "string" ? layout.notes.trim() : "",
    signatureLine: on("signatureLine", false),
    pageNumbers: on("pageNumbers", true),
    billTo: on("billTo", true),
    paymentBlock: on("paymentBlock", true),
    invoiceTitle: on("invoiceTitle", false),
  };
}

/**
 * A bill or receipt as a page document. `texts` are the `receipt` texts of the document's language; `weighed`
 * gives the weight text of a weighed line, which stands in for its quantity.
 */
export function pageDocumentOf(
  receipt: ReceiptText,
  options: {
    sheet: Sheet;
    layout: PageLayout | undefined;
    money: PaperMoney;
    texts: PageTexts;
    banner?: string;
    logo?: PdfImage;
  },
): PageDocument {
  const layout = resolveLayout(options.layout);
  const extras = receipt.extras;
  const texts = options.texts;
  const amount = (minor: number) => paperAmount(minor, options.money);
  const isBill = extras?.variant === "bill";
  const invoice = layout.invoiceTitle && isBill && extras?.invoiceTitle;
  const title = invoice
    ? [extras?.invoiceTitle ?? "", extras?.copyMark].filter(Boolean).join(" — ")
    : (receipt.title ?? "");
  const billTo =
    layout.billTo && extras?.billTo.length ? { heading: texts.billTo, lines: extras.billTo } : undefined;
  const payment =
    layout.paymentBlock && isBill && extras?.payment
      ? {
          heading: texts.payment,
          recipient: extras.payment.recipient
            ? { label: texts.payTo, value: extras.payment.recipient }
            : undefined,
          accounts: extras.payment.accounts.map((account: PaymentAccount) => ({
            heading: account.label || account.bankName || "",
            lines: [
              [account.bankName, account.account, account.currency].filter(Boolean).join(" · "),
              ...(account.extra ?? []),
            ].filter(Boolean),
          })),
          reference: { label: texts.reference, value: extras.payment.reference },
          dueDate: extras.payment.dueDate
            ? { label: texts.dueDate, value: extras.payment.dueDate }
            : undefined,
        }
      : undefined;
  const guestRows = layout.guestBlock
    ? (extras?.guestRows ?? []).filter(({ label }) => !billTo || label !== texts.billTo)
    : [];
  const rates = (extras?.vat ?? []).filter(({ bp }) => bp > 0);
  const percent = (bp: number) => `${bp / 100}%`;
  // The copy mark and the unpaid mark are in the title and the payment block of an invoice.
  const dropped = invoice ? [extras?.unpaidMark, extras?.copyMark] : [];
  return {
    sheet: options.sheet,
    layout,
    banner: options.banner,
    logo: options.logo,
    headerLines: receipt.headerLines,
    title,
    billTo,
    payment,
    metaRows: receipt.metaRows,
    guestRows,
    columns: {
      item: texts.item,
      qty: texts.qty,
      unitPrice: texts.unitPrice,
      total: texts.total,
      vatRate: layout.vatRateColumn ? texts.vatRate : undefined,
    },
    items: receipt.items.map((item) => ({
      title: item.title,
      qty: item.qtyText ?? String(item.qty),
      unitPrice: amount(item.unitPrice),
      total: amount(item.total ?? item.unitPrice * item.qty),
      vatRate: item.vatBp === undefined ? undefined : percent(item.vatBp),
      sublines: item.sublines.map(({ text, amount: minor }) => ({
        text,
        amount: minor === undefined ? undefined : amount(minor),
      })),
    })),
    totalRows: receipt.totalRows.map(({ label, amount: minor }) => ({ label, value: amount(minor) })),
    paymentRows: receipt.paymentRows.map((row) => ({
      label: row.label,
      value: "amount" in row ? amount(row.amount) : row.value,
    })),
    vat:
      layout.vatBreakdown && rates.length
        ? {
            headings: { rate: texts.vatRate, net: texts.net, vat: texts.vat, gross: texts.gross },
            rows: rates.map((row) => [percent(row.bp), amount(row.net), amount(row.vat), amount(row.gross)]),
          }
        : undefined,
    messages: receipt.messages.filter((message) => !dropped.includes(message)),
    notes: layout.notes ? layout.notes.split("\n") : [],
    signatureLabel: layout.signatureLine ? texts.signature : undefined,
    footerLines: receipt.footerLines,
    pageWord: texts.page,
  };
}

function logoBox(logo: PdfImage | undefined, maxWidth: number) {
  if (!logo || logo.widthPx <= 0 || logo.heightPx <= 0) return undefined;
  // 96 dots per inch, never enlarged.
  const natural = { width: (logo.widthPx * 25.4) / 96, height: (logo.heightPx * 25.4) / 96 };
  const scale = Math.min(1, maxWidth / natural.width, 22 / natural.height);
  return { width: natural.width * scale, height: natural.height * scale };
}

function drawHeader(s: Sheets, doc: PageDocument) {
  const [first = "", ...rest] = doc.headerLines;
  const letterhead = doc.layout.header === "letterhead";
  const box = logoBox(doc.logo, letterhead ? 50 : 60);
  if (letterhead) {
    const top = s.y;
    const drawn = Boolean(box && doc.logo && drawImage(s.pdf, doc.logo, MARGIN, top, box.width, box.height));
    const width = s.content - (drawn && box ? box.width + 8 : 0);
    let y = top;
    s.font(15, true, s.accent);
    const firstLines = s.wrap(first, width);
    s.text(firstLines, s.right, y, "right");
    y += firstLines.length * s.line(15);
    s.font(s.small, false, MUTED);
    for (const line of rest) {
      const wrapped = s.wrap(line, width);
      s.text(wrapped, s.right, y, "right");
      y += wrapped.length * s.line(s.small);
    }
    s.y = Math.max(y, top + (drawn && box ? box.height : 0)) + 3;
  } else {
    if (box && doc.logo && drawImage(s.pdf, doc.logo, (s.width - box.width) / 2, s.y, box.width, box.height))
      s.y += box.height + 3;
    s.font(15, true, s.accent);
    for (const line of s.wrap(first, s.content)) {
      s.text(line, s.width / 2, s.y, "center");
      s.y += s.line(15);
    }
    s.font(s.small, false, MUTED);
    for (const line of rest.flatMap((each) => s.wrap(each, s.content))) {
      s.text(line, s.width / 2, s.y, "center");
      s.y += s.line(s.small);
    }
    s.y += 2;
  }
  s.rule(s.accent, 0.6);
  s.y += 4;
}

function drawTitle(s: Sheets, doc: PageDocument) {
  s.font(13, true);
  s.text(doc.title, MARGIN, s.y);
  let height = s.line(13);
  if (doc.banner) {
    s.font(30, true, s.accent);
    s.text(doc.banner, s.right, s.y, "right");
    height = Math.max(height, s.line(30));
  }
  s.y += height + 3;
}

function drawRows(s: Sheets, rows: { label: string; value: string }[], x: number, width: number, y: number) {
  for (const row of rows) {
    s.font(s.small, false, MUTED);
    s.text(row.label, x, y);
    s.font(s.body);
    const value = s.wrap(row.value, width - 30);
    s.text(value, x + 30, y);
    y += Math.max(s.line(s.small), value.length * s.line(s.body));
  }
  return y;
}

function drawColumns(s: Sheets, doc: PageDocument) {
  const half = s.content / 2;
  const left = drawRows(s, doc.metaRows, MARGIN, half, s.y);
  let right = drawRows(s, doc.guestRows, MARGIN + half + 4, half - 4, s.y);
  if (doc.billTo) {
    const x = MARGIN + half + 4;
    s.font(s.small, false, MUTED);
    s.text(doc.billTo.heading, x, right);
    right += s.line(s.small);
    doc.billTo.lines.forEach((line, index) => {
      s.font(s.body, index === 0);
      const wrapped = s.wrap(line, half - 4);
      s.text(wrapped, x, right);
      right += wrapped.length * s.line(s.body);
    });
  }
  s.y = Math.max(left, right) + 4;
}

interface ColumnEdges {
  amount: number;
  unitPrice: number;
  vatRate?: number;
  qty: number;
  itemWidth: number;
}

function edgesOf(s: Sheets, doc: PageDocument): ColumnEdges {
  const amount = s.right - 2;
  const unitPrice = s.right - 26;
  const vatRate = doc.columns.vatRate ? unitPrice - 26 : undefined;
  const qty = vatRate === undefined ? unitPrice - 26 : vatRate - 14;
  return { amount, unitPrice, vatRate, qty, itemWidth: qty - 14 - (MARGIN + 2) };
}

function drawTableHead(s: Sheets, doc: PageDocument, edges: ColumnEdges) {
  const height = s.line(s.small) + 3;
  s.pdf.setFillColor(...FILL);
  s.pdf.rect(MARGIN, s.y, s.content, height, "F");
  s.font(s.small, true, MUTED);
  const y = s.y + 1.5;
  s.text(doc.columns.item, MARGIN + 2, y);
  s.text(doc.columns.qty, edges.qty, y, "right");
  if (edges.vatRate !== undefined && doc.columns.vatRate)
    s.text(doc.columns.vatRate, edges.vatRate, y, "right");
  s.text(doc.columns.unitPrice, edges.unitPrice, y, "right");
  s.text(doc.columns.total, edges.amount, y, "right");
  s.y += height;
  s.rule(s.accent, 0.4);
  s.y += 1.5;
}

function drawItems(s: Sheets, doc: PageDocument) {
  const edges = edgesOf(s, doc);
  drawTableHead(s, doc, edges);
  for (const item of doc.items) {
    s.font(s.body);
    const title = s.wrap(item.title, edges.itemWidth);
    s.font(s.small);
    const sublines = item.sublines.map((subline) => ({
      ...subline,
      lines: s.wrap(subline.text, edges.itemWidth - 4),
    }));
    const height =
      title.length * s.line(s.body) +
      sublines.reduce((sum, { lines }) => sum + lines.length * s.line(s.small), 0) +
      1.4;
    if (s.room(height)) drawTableHead(s, doc, edges);
    s.font(s.body);
    s.text(title, MARGIN + 2, s.y);
    s.text(item.qty, edges.qty, s.y, "right");
    s.text(item.unitPrice, edges.unitPrice, s.y, "right");
    s.text(item.total, edges.amount, s.y, "right");
    if (edges.vatRate !== undefined && item.vatRate) {
      s.font(s.small, false, MUTED);
      s.text(item.vatRate, edges.vatRate, s.y, "right");
    }
    s.y += title.length * s.line(s.body);
    for (const subline of sublines) {
      s.font(s.small, false, MUTED);
      s.text(subline.lines, MARGIN + 6, s.y);
      if (subline.amount) s.text(subline.amount, edges.amount, s.y, "right");
      s.y += subline.lines.length * s.line(s.small);
    }
    s.y += 0.6;
    s.rule(RULE, 0.2);
    s.y += 0.8;
  }
  s.y += 3;
}

function drawTotals(s: Sheets, doc: PageDocument) {
  const rowHeight = s.line(s.body) + 0.5;
  const last = s.line(12) + 1.5;
  const boxHeight =
    (doc.totalRows.length - 1) * rowHeight +
    last +
    (doc.paymentRows.length ? 2 + doc.paymentRows.length * rowHeight : 0) +
    4;
  const vatHeight = doc.vat ? (doc.vat.rows.length + 1) * rowHeight + 3 : 0;
  s.room(Math.max(boxHeight, vatHeight));
  const top = s.y;
  const boxLeft = s.right - 70;
  s.pdf.setFillColor(...FILL);
  s.pdf.rect(boxLeft, top, 70, boxHeight, "F");
  let y = top + 2;
  doc.totalRows.forEach((row, index) => {
    const final = index === doc.totalRows.length - 1;
    if (final) {
      s.rule(s.accent, 0.5, y, boxLeft + 2, s.right - 2);
      y += 1;
      s.font(12, true, s.accent);
    } else s.font(s.body);
    s.text(row.label, boxLeft + 3, y);
    s.text(row.value, s.right - 3, y, "right");
    y += final ? last - 1 : rowHeight;
  });
  if (doc.paymentRows.length) y += 2;
  for (const row of doc.paymentRows) {
    s.font(s.body, false, MUTED);
    s.text(row.label, boxLeft + 3, y);
    s.font(s.body);
    s.text(row.value, s.right - 3, y, "right");
    y += rowHeight;
  }
  if (doc.vat) {
    const width = Math.min(s.content - 80, 90);
    const column = width / 4;
    let vy = top + 2;
    s.font(s.small, true, MUTED);
    const headings = [
      doc.vat.headings.rate,
      doc.vat.headings.net,
      doc.vat.headings.vat,
      doc.vat.headings.gross,
    ];
    headings.forEach((heading, index) => {
      s.text(heading, MARGIN + column * (index + 1), vy, "right");
    });
    vy += s.line(s.small) + 0.5;
    s.rule(RULE, 0.2, vy, MARGIN, MARGIN + width);
    vy += 1;
    s.font(s.body);
    for (const row of doc.vat.rows) {
      row.forEach((cell, index) => {
        s.text(cell, MARGIN + column * (index + 1), vy, "right");
      });
      vy += rowHeight;
    }
  }
  s.y = top + Math.max(boxHeight, vatHeight) + 5;
}

function drawPayment(s: Sheets, doc: PageDocument) {
  const payment = doc.payment;
  if (!payment) return;
  const row = s.line(s.body) + 0.5;
  const rows: [string, string, boolean][] = [];
  if (payment.recipient) rows.push([payment.recipient.label, payment.recipient.value, false]);
  for (const account of payment.accounts) {
    rows.push(["", account.heading, true]);
    for (const line of account.lines) rows.push(["", `  ${line}`, false]);
  }
  rows.push([payment.reference.label, payment.reference.value, false]);
  if (payment.dueDate) rows.push([payment.dueDate.label, payment.dueDate.value, false]);
  const height = s.line(s.small) + 3 + rows.length * row + 3;
  s.room(height);
  s.pdf.setDrawColor(...s.accent).setLineWidth(0.4);
  s.pdf.rect(MARGIN, s.y, s.content, height, "S");
  let y = s.y + 2.5;
  s.font(s.small, true, s.accent);
  s.text(payment.heading.toUpperCase(), 19, y);
  y += s.line(s.small) + 1;
  for (const [label, value, bold] of rows) {
    if (label) {
      s.font(s.small, false, MUTED);
      s.text(label, 19, y);
    }
    s.font(s.body, bold);
    s.text(value, 49, y);
    y += row;
  }
  s.y += height + 4;
}

function drawClosing(s: Sheets, doc: PageDocument) {
  for (const message of doc.messages) {
    s.font(11, true, s.accent);
    const width = s.content / 2;
    const lines = s.wrap(message, width - 6);
    const height = lines.length * s.line(11) + 5;
    s.room(height);
    s.pdf.setDrawColor(...s.accent).setLineWidth(0.4);
    s.pdf.rect((s.width - width) / 2, s.y, width, height, "S");
    s.text(lines, s.width / 2, s.y + 2.5, "center");
    s.y += height + 4;
  }
  for (const note of doc.notes) {
    s.font(s.small, false, MUTED);
    const lines = s.wrap(note, s.content);
    s.room(lines.length * s.line(s.small));
    s.text(lines, MARGIN, s.y);
    s.y += lines.length * s.line(s.small);
  }
  if (doc.signatureLabel) {
    s.room(14 + s.line(s.small));
    s.y += 12;
    s.rule(TEXT, 0.3, s.y, MARGIN, 86);
    s.y += 1.5;
    s.font(s.small, false, MUTED);
    s.text(doc.signatureLabel, MARGIN, s.y);
    s.y += s.line(s.small) + 3;
  }
  if (doc.footerLines.length) s.y += 3;
  for (const line of doc.footerLines.flatMap((each) => s.wrap(each, s.content))) {
    s.font(s.small, false, MUTED);
    s.room(s.line(s.small));
    s.text(line, s.width / 2, s.y, "center");
    s.y += s.line(s.small);
  }
}

/** A page document on its sheets. */
export function pagePdf(doc: PageDocument, fonts: PdfFonts): Uint8Array {
  const pdf = withFonts(new jsPDF({ unit: "mm", format: SHEETS[doc.sheet], compress: true }), fonts);
  const s = new Sheets(pdf, doc.sheet, doc.layout);
  drawHeader(s, doc);
  drawTitle(s, doc);
  drawColumns(s, doc);
  drawItems(s, doc);
  drawTotals(s, doc);
  drawPayment(s, doc);
  drawClosing(s, doc);
  if (doc.layout.pageNumbers) numberPages(s, doc.pageWord);
  return bytesOf(pdf);
}
