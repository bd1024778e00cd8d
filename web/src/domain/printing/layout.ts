// Receipt-like documents as fixed-width text for a thermal roll. Every text of a document is folded for the
// printer's character set on its way in, amounts included, so that nothing but printable text leaves here.

import { twoDigits } from "../calendar";
import { dates } from "../dates";
import { plainAmount } from "../money-format";
import type { PaymentAccount } from "../venue/settings";
import type { DateFormat, TimeFormat } from "./config";
import type { PaperWidth, Roll } from "./printers";
import { foldPrintText } from "./text";

export const PAPER = {
  "80mm": { columns: 48, itemTitle: 30 },
  "57mm": { columns: 32, itemTitle: 18 },
} as const satisfies Record<PaperWidth, { columns: number; itemTitle: number }>;

export interface ReceiptSubline {
  text: string;
  amount?: number;
}

export interface ReceiptItem {
  title: string;
  qty: number;
  unitPrice: number;
  /** `unitPrice` × `qty` when absent. */
  total?: number;
  sublines: ReceiptSubline[];
  /** For page layouts. */
  vatBp?: number;
  qtyText?: string;
}

export type PaymentRow = { label: string; amount: number } | { label: string; value: string };

/** What a page layout needs beyond the roll's text. */
export interface ReceiptExtras {
  variant: "receipt" | "bill";
  vat: { bp: number; gross: number; vat: number; net: number }[];
  guestRows: { label: string; value: string }[];
  billTo: string[];
  invoiceTitle?: string;
  copyMark?: string;
  unpaidMark?: string;
  payment?: { recipient?: string; accounts: PaymentAccount[]; reference: string; dueDate?: string };
}

export interface ReceiptText {
  headerLines: string[];
  title?: string;
  metaRows: { label: string; value: string }[];
  itemsHeading?: string;
  items: ReceiptItem[];
  totalRows: { label: string; amount: number }[];
  paymentRows: PaymentRow[];
  messages: string[];
  footerLines: string[];
  extras?: ReceiptExtras;
}

/** How an amount reads on paper: no grouping, a point, and the code or mark after it when the branding asks. */
export interface PaperMoney {
  currency: string;
  digits: number;
  /** "code", "symbol", or anything else for the bare amount. */
  style?: string;
  /** The venue's own mark, else the currency's symbol. */
  mark: string;
}

export function paperAmount(minor: number, money: PaperMoney): string {
  const amount = plainAmount(minor, money.digits);
  if (money.style === "code") return `${amount} ${money.currency}`;
  if (money.style === "symbol") return `${amount} ${money.mark}`;
  return amount;
}

/**
 * The same money for a message's words, which stand without the paper around them: the code when the branding
 * writes codes, else the mark, never a bare amount.
 */
export function currencyShown(money: PaperMoney): PaperMoney {
  return money.style === "code" ? money : { ...money, style: "symbol" };
}

const length = (text: string) => [...text].length;
const cut = (text: string, most: number) => [...text].slice(0, most).join("");

/** Left and right with at least one blank between them, filling the line when both fit. */
export function twoColumns(left: string, right: string, width: number): string {
  return `${left}${" ".repeat(Math.max(1, width - length(left) - length(right)))}${right}`;
}

export function centred(text: string, width: number): string {
  return " ".repeat(Math.max(0, Math.floor((width - length(text)) / 2))) + text;
}

/** Words joined while they fit; a word longer than the line is cut into pieces of the line's width. */
export function wrapped(text: string, width: number): string[] {
  const lines: string[] = [];
  let line = "";
  for (const word of text.split(/\s+/u).filter(Boolean)) {
    if (length(word) > width) {
      if (line) lines.push(line);
      const letters = [...word];
      for (let start = 0; start < letters.length; start += width)
        lines.push(letters.slice(start, start + width).join(""));
      line = lines.pop() ?? "";
    } else if (!line) line = word;
    else if (length(line) + 1 + length(word) <= width) line += ` ${word}`;
    else {
      lines.push(line);
      line = word;
    }
  }
  if (line) lines.push(line);
  return lines;
}

/**
 * The document as lines for the roll, joined by line feeds. `onUnmapped` hears of each character that the
 * printer's code page lacks and that prints as "?".
 */
export function layoutReceiptText(
  doc: ReceiptText,
  roll: Pick<Roll, "paperWidth" | "encoding">,
  money: PaperMoney,
  onUnmapped?: (character: string) => void,
): string {
  const { columns: width, itemTitle } = PAPER[roll.paperWidth];
  const fold = (text: string) => foldPrintText(text, roll.encoding, onUnmapped);
  const amount = (minor: number) => fold(paperAmount(minor, money));
  const rule = (mark: string) => mark.repeat(width);
  const lines: string[] = [];

  for (const header of doc.headerLines) lines.push(centred(fold(header), width));
  if (doc.title) lines.push("", rule("="), centred(fold(doc.title), width), rule("="));
  for (const { label, value } of doc.metaRows) lines.push(twoColumns(`${fold(label)}:`, fold(value), width));

  lines.push("", rule("-"));
  if (doc.itemsHeading) lines.push(`${fold(doc.itemsHeading)}:`);
  lines.push(rule("-"));
  for (const item of doc.items) {
    const total = item.total ?? item.unitPrice * item.qty;
    lines.push(twoColumns(cut(fold(item.title), itemTitle), amount(total), width));
    lines.push(`  ${item.qty} x ${amount(item.unitPrice)}`);
    for (const subline of item.sublines) {
      const text = `  ${fold(subline.text)}`;
      lines.push(
        subline.amount === undefined
          ? text
          : twoColumns(cut(text, itemTitle + 2), amount(subline.amount), width),
      );
    }
  }

  lines.push(rule("-"));
  for (const row of doc.totalRows) lines.push(twoColumns(`${fold(row.label)}:`, amount(row.amount), width));

  if (doc.paymentRows.length) {
    lines.push("");
    for (const row of doc.paymentRows)
      lines.push(
        twoColumns(`${fold(row.label)}:`, "amount" in row ? amount(row.amount) : fold(row.value), width),
      );
  }
  for (const message of doc.messages) lines.push("", centred(fold(message), width));
  if (doc.footerLines.length) {
    lines.push("");
    for (const footer of doc.footerLines)
      for (const piece of wrapped(fold(footer), width)) lines.push(centred(piece, width));
  }
  lines.push("", rule("="), "");
  return lines.join("\n");
}

/**
 * A day on the venue's calendar, as the screens show it. Paper goes by the venue's time zone too, so that a till
 * whose system clock is set to another zone prints the hour that its screen and every other device show.
 */
export function paperDate(at: Date, format: DateFormat): string {
  return paperDay(dates().wallClock(at).date, format);
}

/** A calendar date ("2026-03-14") as the paper writes dates. */
export function paperDay(date: string, format: DateFormat): string {
  const [year, month, day] = date.split("-");
  if (format === "DD.MM.YYYY") return `${day}.${month}.${year}`;
  if (format === "MM/DD/YYYY") return `${month}/${day}/${year}`;
  return `${year}-${month}-${day}`;
}

/** The time of day on the venue's clock. Zones differ by whole minutes, so the seconds are everywhere the same. */
export function paperTime(at: Date, format: TimeFormat, seconds = false): string {
  const { minute } = dates().wallClock(at);
  const hours = Math.floor(minute / 60);
  const rest = `${twoDigits(minute % 60)}${seconds ? `:${twoDigits(at.getUTCSeconds())}` : ""}`;
  if (format !== "12h") return `${twoDigits(hours)}:${rest}`;
  return `${hours % 12 || 12}:${rest} ${hours < 12 ? "AM" : "PM"}`;
}

interface Numbered {
  id: string;
  orderNumber: number | null;
  orderNumberSuffix?: number | null;
}

/** "42", "42-1" for a part of a split order, or "#" and the id's last six characters without one. */
export function orderNumberText({ id, orderNumber, orderNumberSuffix }: Numbered): string {
  if (orderNumber === null) return `#${id.replaceAll("-", "").slice(-6).toUpperCase()}`;
  return orderNumberSuffix ? `${orderNumber}-${orderNumberSuffix}` : String(orderNumber);
}

/** The large number that a guest waits for; dine-in guests are brought their order. */
export function pickupNumberText(
  order: { orderNumber: number | null; orderType: string },
  pickupNumber: "auto" | "never",
): string | undefined {
  if (order.orderNumber === null || order.orderType === "dine_in" || pickupNumber === "never")
    return undefined;
  return String(order.orderNumber);
}
