// PDF documents: a bill or receipt laid out on an office sheet, and the receipt-shaped PDF that looks like the
// thermal slip, for saving and mailing. Fonts are embedded, so Georgian, Cyrillic and Greek read wherever the
// file is opened. Sizes are in points, positions in millimetres.

import { jsPDF } from "jspdf";
import type { PageLayout } from "./print-config";
import { type PaperMoney, paperAmount, type ReceiptText } from "./print-layout";
import type { PaperWidth, Sheet } from "./printers";
import type { PaymentAccount } from "./venue/settings";

/** The embedded fonts, each as the base64 of its TrueType file. */
export interface PdfFonts {
  sans: string;
  sansBold: string;
  mono: string;
}

export const SHEETS: Record<Sheet, [number, number]> = { a4: [210, 297], letter: [215.9, 279.4] };
const LETTER_COUNTRIES = ["US", "CA", "MX", "PH", "CL", "CO", "CR", "DO", "GT", "PA", "VE"];

/** The office printer's own sheet, else what the venue's country uses. */
export function sheetFor(printerSheet: Sheet | undefined, country: string | undefined): Sheet {
  return printerSheet ?? (LETTER_COUNTRIES.includes((country ?? "").toUpperCase()) ? "letter" : "a4");
}

const PT = 0.352778;
const MARGIN = 16;
const TEXT: RGB = [17, 17, 17];
const MUTED: RGB = [110, 110, 110];
const RULE: RGB = [200, 200, 200];
const FILL: RGB = [243, 244, 246];
type RGB = [number, number, number];

const ACCENTS: Record<string, RGB> = {
  charcoal: [0x37, 0x41, 0x51],
  navy: [0x1e, 0x3a, 0x5f],
  forest: [0x1f, 0x5f, 0x3a],
  wine: [0x7a, 0x1f, 0x3d],
  amber: [0xb4, 0x53, 0x09],
};

const SANS = "DejaVuSans";
const MONO = "DejaVuSansMono";

function withFonts(pdf: jsPDF, fonts: PdfFonts): jsPDF {
  pdf.addFileToVFS("DejaVuSans.ttf", fonts.sans);
  pdf.addFont("DejaVuSans.ttf", SANS, "normal");
  pdf.addFileToVFS("DejaVuSans-Bold.ttf", fonts.sansBold);
  pdf.addFont("DejaVuSans-Bold.ttf", SANS, "bold");
  pdf.addFileToVFS("DejaVuSansMono.ttf", fonts.mono);
  pdf.addFont("DejaVuSansMono.ttf", MONO, "normal");
  return pdf;
}

const bytesOf = (pdf: jsPDF) => new Uint8Array(pdf.output("arraybuffer"));

/** A picture for a document, with its size in pixels. */
export interface PdfImage {
  dataUri: string;
  widthPx: number;
  heightPx: number;
}

function imageFormat(dataUri: string): string {
  const type = /^data:image\/(\w+)/u.exec(dataUri)?.[1]?.toUpperCase() ?? "PNG";
  return type === "JPG" ? "JPEG" : type;
}

/** Draws a picture, or leaves it out when it cannot be decoded: a document is worth more than its logo. */
function drawImage(
  pdf: jsPDF,
  image: PdfImage,
  x: number,
  y: number,
  width: number,
  height: number,
): boolean {
  try {
    pdf.addImage(image.dataUri, imageFormat(image.dataUri), x, y, width, height);
    return true;
  } catch {
    return false;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// The receipt-shaped PDF

export interface ReceiptPdf {
  /** The receipt's laid-out text, one line of the roll per line. */
  text: string;
  paper: PaperWidth;
  logo?: PdfImage;
  /** The pickup number, drawn large above it all. */
  banner?: string;
}

const ROLL = {
  "80mm": { width: 80, margin: 4, columns: 48, dots: 512 },
  "57mm": { width: 57, margin: 3, columns: 32, dots: 384 },
} as const;

/** The slip as a page of its own width and exactly its own length. */
export function receiptPdf(receipt: ReceiptPdf, fonts: PdfFonts): Uint8Array {
  const roll = ROLL[receipt.paper];
  const textWidth = roll.width - 2 * roll.margin;
  const lines = receipt.text.split("\n");
  // The type is sized so that a full line of the roll fills the printable width exactly.
  const probe = withFonts(new jsPDF({ unit: "mm", format: [roll.width, 100] }), fonts);
  probe.setFont(MONO, "normal").setFontSize(10);
  const size = (10 * textWidth) / probe.getTextWidth("M".repeat(roll.columns));
  const lineHeight = size * PT * 1.15;

  let logo: { width: number; height: number } | undefined;
  if (receipt.logo && receipt.logo.widthPx > 0 && receipt.logo.heightPx > 0) {
    const width = Math.min(Math.min(receipt.logo.widthPx, roll.dots) / 8, textWidth);
    logo = { width, height: (width * receipt.logo.heightPx) / receipt.logo.widthPx };
  }
  const bannerHeight = receipt.banner ? 6 * lineHeight : 0;
  const height = 2 * roll.margin + bannerHeight + (logo ? logo.height + 2 : 0) + lines.length * lineHeight;
  const pdf = withFonts(
    new jsPDF({
      unit: "mm",
      format: [roll.width, height],
      orientation: height >= roll.width ? "portrait" : "landscape",
      compress: true,
    }),
    fonts,
  );
  pdf.setTextColor(0, 0, 0);
  let y = roll.margin;
  if (receipt.banner) {
    pdf.setFont(SANS, "bold").setFontSize(size * 6);
    pdf.text(receipt.banner, roll.width / 2, y + bannerHeight / 2, { align: "center", baseline: "middle" });
    y += bannerHeight;
  }
  if (receipt.logo && logo) {
    if (drawImage(pdf, receipt.logo, (roll.width - logo.width) / 2, y, logo.width, logo.height))
      y += logo.height + 2;
  }
  pdf.setFont(MONO, "normal").setFontSize(size);
  for (const line of lines) {
    if (line.trim()) pdf.text(line, roll.margin, y, { baseline: "top" });
    y += lineHeight;
  }
  return bytesOf(pdf);
}

// ---------------------------------------------------------------------------------------------------------------
// The page document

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

/** Draws on one sheet after another, starting a new one when a block does not fit. */
class Sheets {
  y = MARGIN;
  readonly width: number;
  readonly height: number;
  readonly body: number;
  readonly small: number;
  readonly spacing: number;
  readonly accent: RGB;

  constructor(
    readonly pdf: jsPDF,
    sheet: Sheet,
    layout: ResolvedLayout,
  ) {
    [this.width, this.height] = SHEETS[sheet];
    const compact = layout.density === "compact";
    this.body = compact ? 9 : 10;
    this.small = compact ? 8 : 8.5;
    this.spacing = compact ? 1.3 : 1.4;
    this.accent = ACCENTS[layout.accent] ?? TEXT;
  }

  get right() {
    return this.width - MARGIN;
  }

  get content() {
    return this.width - 2 * MARGIN;
  }

  /** The height of one line at a size. */
  line(size: number) {
    return size * PT * this.spacing;
  }

  font(size: number, bold = false, colour: RGB = TEXT) {
    this.pdf.setFont(SANS, bold ? "bold" : "normal").setFontSize(size);
    this.pdf.setTextColor(...colour);
  }

  /** Whether `height` fits in what is left of the sheet; otherwise a new one starts. */
  room(height: number): boolean {
    if (this.y + height <= this.height - MARGIN) return false;
    this.pdf.addPage();
    this.y = MARGIN;
    return true;
  }

  text(text: string | string[], x: number, y: number, align: "left" | "right" | "center" = "left") {
    this.pdf.text(text, x, y, { align, baseline: "top" });
  }

  wrap(text: string, width: number): string[] {
    return this.pdf.splitTextToSize(text, Math.max(1, width)) as string[];
  }

  rule(colour: RGB, thickness: number, y = this.y, from = MARGIN, to = this.right) {
    this.pdf.setDrawColor(...colour).setLineWidth(thickness);
    this.pdf.line(from, y, to, y);
  }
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

function numberPages(s: Sheets, word: string) {
  const count = s.pdf.getNumberOfPages();
  for (let page = 1; page <= count; page++) {
    s.pdf.setPage(page);
    s.font(7.5, false, MUTED);
    s.pdf.text(`${word} ${page} / ${count}`, s.right, s.height - 8, { align: "right", baseline: "bottom" });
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

// ---------------------------------------------------------------------------------------------------------------
// Table documents: sheets with columns, some of them boxes to fill in by hand

export interface TableColumn {
  label: string;
  /** Its own width; the columns without one share what is left, at least 20 mm each. */
  widthMm?: number;
  right?: boolean;
  /** An empty box to write in. */
  blank?: boolean;
}

export interface TableDocument {
  sheet: Sheet;
  headerLines: string[];
  title: string;
  metaRows: { label: string; value: string }[];
  columns: TableColumn[];
  rows: string[][];
  notes: string[];
  signatureLabels: string[];
  pageWord: string;
}

function columnWidths(columns: TableColumn[], content: number): number[] {
  const fixed = columns.reduce((sum, { widthMm }) => sum + (widthMm ?? 0), 0);
  const free = columns.filter(({ widthMm }) => widthMm === undefined).length;
  const shared = free ? Math.max(20, (content - fixed) / free) : 0;
  return columns.map(({ widthMm }) => widthMm ?? shared);
}

/** A table document on its sheets, the table's head repeated on each. */
export function tablePdf(doc: TableDocument, fonts: PdfFonts): Uint8Array {
  const pdf = withFonts(new jsPDF({ unit: "mm", format: SHEETS[doc.sheet], compress: true }), fonts);
  const s = new Sheets(pdf, doc.sheet, resolveLayout(undefined));
  const [first = "", ...rest] = doc.headerLines;
  s.font(13, true);
  s.text(first, MARGIN, s.y);
  s.y += s.line(13);
  s.font(8.5, false, MUTED);
  for (const line of rest) {
    s.text(line, MARGIN, s.y);
    s.y += s.line(8.5);
  }
  s.y += 1;
  s.rule(TEXT, 0.6);
  s.y += 3;
  s.font(15, true);
  s.text(doc.title, MARGIN, s.y);
  s.y += s.line(15) + 2;
  for (const row of doc.metaRows) {
    s.font(8.5, false, MUTED);
    s.text(row.label, MARGIN, s.y);
    s.font(10);
    s.text(row.value, 56, s.y);
    s.y += s.line(10);
  }
  s.y += 4;

  const widths = columnWidths(doc.columns, s.content);
  const lefts = widths.map(
    (_, index) => MARGIN + widths.slice(0, index).reduce((sum, width) => sum + width, 0),
  );
  const head = () => {
    const height = s.line(8.5) + 3;
    s.pdf.setFillColor(...FILL);
    s.pdf.rect(MARGIN, s.y, s.content, height, "F");
    s.font(8.5, true, MUTED);
    doc.columns.forEach((column, index) => {
      const left = lefts[index] ?? MARGIN;
      const width = widths[index] ?? 20;
      if (column.right) s.text(column.label, left + width - 2, s.y + 1.5, "right");
      else s.text(column.label, left + 2, s.y + 1.5);
    });
    s.y += height;
  };
  head();
  const rowHeight = 10 * PT * 1.4 + 2.5;
  for (const row of doc.rows) {
    if (s.room(rowHeight)) head();
    s.font(10);
    doc.columns.forEach((column, index) => {
      const left = lefts[index] ?? MARGIN;
      const width = widths[index] ?? 20;
      if (column.blank) {
        s.pdf.setDrawColor(...RULE).setLineWidth(0.3);
        s.pdf.rect(left + 1.5, s.y + 0.8, width - 3, rowHeight - 1.6, "S");
        return;
      }
      const cell = s.wrap(row[index] ?? "", width - 4)[0] ?? "";
      if (column.right) s.text(cell, left + width - 2, s.y + 1.25, "right");
      else s.text(cell, left + 2, s.y + 1.25);
    });
    s.y += rowHeight;
    s.rule(RULE, 0.2);
  }
  s.y += 5;
  for (const note of doc.notes) {
    s.font(8.5, false, MUTED);
    const lines = s.wrap(note, s.content);
    s.room(lines.length * s.line(8.5));
    s.text(lines, MARGIN, s.y);
    s.y += lines.length * s.line(8.5);
  }
  if (doc.signatureLabels.length) {
    const count = doc.signatureLabels.length;
    const width = Math.min(70, (s.content - 10 * (count - 1)) / count);
    s.room(16 + s.line(8.5));
    s.y += 14;
    doc.signatureLabels.forEach((label, index) => {
      const left = MARGIN + index * (width + 10);
      s.rule(TEXT, 0.3, s.y, left, left + width);
      s.font(8.5, false, MUTED);
      s.text(label, left, s.y + 1.5);
    });
  }
  numberPages(s, doc.pageWord);
  return bytesOf(pdf);
}
