// The working papers of a roll printer that are composed as print operations rather than laid-out text: the
// kitchen ticket of a station, the bag slip, the kiosk's order-number slip and a printer's test slip. Every text
// is folded for the printer on its way in. Nothing here reads a setting, so a preview and a print are alike.

import type { Translate } from "@/i18n";
import type { OrderItemView, OrderView, PrintOp } from "@/native/bindings.gen";
import { quantityText } from "../measures";
import type { BagSlipSettings, DateFormat, KitchenSettings, TimeFormat } from "./config";
import {
  orderNumberText,
  PAPER,
  type PaperMoney,
  paperAmount,
  paperDate,
  paperTime,
  wrapped,
} from "./layout";
import { buzzerOps } from "./ops";
import type { Printer, Roll } from "./printers";
import { foldPrintText } from "./text";

type Style = Pick<Extract<PrintOp, { op: "text" }>, "bold" | "align" | "size">;

/** Builds the ops of one document, folding every text for its printer. */
class Ops {
  readonly ops: PrintOp[] = [];
  readonly width: number;

  constructor(private readonly roll: Roll) {
    this.width = PAPER[roll.paperWidth].columns;
  }

  fold(line: string): string {
    return foldPrintText(line, this.roll.encoding);
  }

  /** A text already folded. */
  line(line: string, style: Style = {}) {
    this.ops.push({ op: "text", text: line, ...style });
  }

  text(line: string, style: Style = {}) {
    this.line(this.fold(line), style);
  }

  /** Three blanks in, which folding would trim away. */
  indented(line: string, style: Style = {}) {
    this.line(`   ${this.fold(line)}`, style);
  }

  centred(line: string, style: Style = {}) {
    this.text(line, { ...style, align: "center" });
  }

  rule(mark = "-") {
    this.line(mark.repeat(this.width));
  }

  blank() {
    this.line("");
  }

  push(...ops: PrintOp[]) {
    this.ops.push(...ops);
  }

  end() {
    this.ops.push({ op: "feed", lines: this.roll.cutFeedLines || 4 }, { op: "cut" });
    return this.ops;
  }
}

/** Pieces of an information line, each folded, joined by two blanks that folding would close up. */
function joined(out: Ops, pieces: string[]): string {
  return pieces
    .map((piece) => out.fold(piece))
    .filter(Boolean)
    .join("  ");
}

const TALL: [number, number] = [1, 2];
const BIG: [number, number] = [2, 2];

/** A text of the kitchen or bag section, in English when the language lacks it. */
function textOf(texts: Translate, key: string, english: string): string {
  const found = texts(key);
  return found && found !== key ? found : english;
}

/** An item's name in a language, when the line carries it. */
export function itemName(
  item: Pick<OrderItemView, "name" | "nameI18n">,
  language: string | undefined,
): string {
  if (!language || !item.nameI18n) return item.name;
  try {
    const names = JSON.parse(item.nameI18n) as Record<string, unknown>;
    const base = language.split("-")[0] ?? language;
    const name = names[language] ?? names[base];
    return typeof name === "string" && name.trim() ? name : item.name;
  } catch {
    return item.name;
  }
}

/** How many of a line: its weight on a weighed line, whose whole quantity is always 1. */
function quantityOf(item: Pick<OrderItemView, "qty" | "qtyMilli" | "measure">, units: Translate): string {
  return item.measure ? quantityText(item.qtyMilli, item.measure, units) : String(item.qty);
}

function stampOf(at: Date, format: { dateFormat?: DateFormat; timeFormat: TimeFormat }, seconds = false) {
  const time = paperTime(at, format.timeFormat, seconds);
  return format.dateFormat ? `${paperDate(at, format.dateFormat)} ${time}` : time;
}

function modifierLines(
  out: Ops,
  item: OrderItemView,
  no: string,
  language: string | undefined,
  size?: [number, number],
) {
  for (const modifier of item.modifiers) {
    const name = itemName({ name: modifier.name, nameI18n: null }, language);
    if (modifier.kind === "remove") out.indented(`${no} ${name.toUpperCase()}`, { bold: true, size });
    else out.indented(`+ ${name}`, { size });
  }
}

export interface KitchenTicket {
  stationName: string;
  order: OrderView;
  orderItemIds: string[];
  course?: number | null;
  firedAt: Date;
  roll: Roll;
  settings: KitchenSettings;
  /** The `kot` texts in the ticket's language. */
  texts: Translate;
  /** The names of units in the ticket's language. */
  units: Translate;
  language?: string;
}

/** The ticket that a station's printer prints when dishes are fired to it. */
export function kitchenTicketOps(ticket: KitchenTicket): PrintOp[] {
  const { order, settings, texts } = ticket;
  const out = new Ops(ticket.roll);
  if (settings.buzzer) out.push(...buzzerOps());
  out.centred(ticket.stationName, { bold: true });
  out.rule();
  const place = order.tableId || order.tabName;
  out.centred(place || orderNumberText(order), { bold: true, size: BIG });
  const info = [
    place ? orderNumberText(order) : "",
    order.orderType,
    order.brand ?? "",
    stampOf(ticket.firedAt, settings, settings.timeSeconds),
  ];
  out.line(joined(out, info), { align: "center" });
  if (ticket.course != null)
    out.text(`>> ${textOf(texts, "course", "COURSE")} ${ticket.course}`, { bold: true, size: TALL });
  if (order.note) out.text(`!! ${order.note.toUpperCase()}`, { bold: true, size: TALL });
  if (order.customerNote)
    out.text(`${textOf(texts, "customer_note", "Customer")}: ${order.customerNote}`, { bold: true });
  out.rule();
  const fired = new Set(ticket.orderItemIds);
  const no = textOf(texts, "no", "NO");
  for (const item of order.items.filter(({ id }) => fired.has(id))) {
    out.text(`${quantityOf(item, ticket.units)} x ${itemName(item, ticket.language)}`, {
      bold: true,
      size: TALL,
    });
    modifierLines(out, item, no, ticket.language, TALL);
    if (item.note) out.indented(`** ${item.note}`, { bold: true, size: TALL });
    if (item.seat != null) out.indented(`seat ${item.seat}`);
  }
  return out.end();
}

/** What the slip's head names of the venue, each when the slip asks for it. */
export interface VenueLines {
  name?: string;
  address?: string;
  phone?: string;
}

export interface BagSlip {
  order: OrderView;
  now: Date;
  roll: Roll;
  settings: BagSlipSettings;
  /** The `bag` texts in the slip's language. */
  texts: Translate;
  /** The names of units in the slip's language. */
  units: Translate;
  language?: string;
  venue: VenueLines;
  /** Whose bag it is, for an order that came from a delivery platform. */
  platformLabel?: string;
  logoOps: PrintOp[];
  /** Given only when the slip shows prices. */
  money?: PaperMoney;
}

/** The platform's name on a platform order's slip: its tab name up to " #", by its known name when it has one. */
export function platformLabelOf(
  order: Pick<OrderView, "tabName" | "platform">,
  nameOf: (platform: string) => string,
): string | undefined {
  const prefix = order.tabName?.split(" #")[0]?.trim();
  if (!prefix) return order.platform ? nameOf(order.platform) : undefined;
  return order.platform && prefix.toLowerCase() === order.platform.toLowerCase()
    ? nameOf(order.platform)
    : prefix;
}

function orderTypeText(texts: Translate, orderType: string): string {
  if (orderType === "delivery") return textOf(texts, "type_delivery", "DELIVERY");
  if (orderType === "dine_in") return textOf(texts, "type_dine_in", "DINE-IN");
  return textOf(texts, "type_takeaway", "TAKE-AWAY");
}

/** The packing note that goes with a bag: what is in it and whose it is, with prices only when asked. */
export function bagSlipOps(slip: BagSlip): PrintOp[] {
  const { order, settings, texts, money } = slip;
  const out = new Ops(slip.roll);
  const half = Math.floor(out.width / 2);
  const length = (line: string) => [...line].length;
  const amount = (minor: number) => (money ? out.fold(paperAmount(minor, money)) : "");

  out.push(...slip.logoOps);
  out.centred(textOf(texts, "title", "BAG SLIP"), { bold: true });
  for (const line of [slip.venue.name, slip.venue.address, slip.venue.phone])
    if (line?.trim()) out.centred(line);
  out.rule();

  const fromPlatform = order.source !== "pos";
  if (fromPlatform && settings.platformLine && slip.platformLabel)
    out.centred(slip.platformLabel.toUpperCase(), { bold: true, size: TALL });
  const byTab = fromPlatform && Boolean(order.tabName);
  out.centred(byTab ? (order.tabName ?? "") : orderNumberText(order), { bold: true, size: BIG });
  const info = [
    orderTypeText(texts, order.orderType),
    byTab ? orderNumberText(order) : "",
    stampOf(slip.now, settings),
  ];
  out.line(joined(out, info), { align: "center" });

  if (order.customerDisplayName)
    out.text(`${textOf(texts, "customer", "Customer")}: ${order.customerDisplayName}`, { bold: true });
  if (order.customerNote) out.text(`${textOf(texts, "note", "Note")}: ${order.customerNote}`, { bold: true });
  if (order.note) out.text(`!! ${order.note.toUpperCase()}`, { bold: true, size: TALL });
  out.rule();
  const items = order.items.filter(({ status }) => status !== "voided");
  const count = items.reduce((sum, { qty }) => sum + qty, 0);
  out.text(`${textOf(texts, "items", "ITEMS")}: ${count}`, { bold: true });

  const no = textOf(texts, "no", "NO");
  for (const item of items) {
    const title = out.fold(`${quantityOf(item, slip.units)} x ${itemName(item, slip.language)}`);
    const price = amount(item.lineTotalMinor);
    if (money && length(title) + 1 + length(price) <= half) {
      out.line(`${title.padEnd(half - length(price) - 1)} ${price}`, { bold: true, size: TALL });
    } else {
      out.line(title, { bold: true, size: TALL });
      if (money) out.line(price, { align: "right" });
    }
    modifierLines(out, item, no, slip.language);
  }

  if (money) {
    out.rule();
    const edge = (label: string, minor: number, bold = false) => {
      const right = amount(minor);
      const left = out.fold(label);
      out.line(`${left}${" ".repeat(Math.max(1, out.width - length(left) - length(right)))}${right}`, {
        bold,
      });
    };
    const discount = textOf(texts, "discount", "Discount");
    for (const each of order.discounts.filter(
      ({ orderItemId, amountMinor }) => !orderItemId && amountMinor > 0,
    ))
      edge(each.reason.trim() ? `${discount}: ${each.reason.trim()}` : discount, -each.amountMinor);
    edge(textOf(texts, "total", "TOTAL"), order.totalMinor, true);
  }

  const footer = settings.footerLines.map((line) => line.trim()).filter(Boolean);
  if (footer.length) {
    out.rule();
    for (const line of footer) out.centred(line);
  }
  out.rule();
  return out.end();
}

export interface KioskSlip {
  orderNumber: string;
  /** The receipt branding's header lines, else the venue's name. */
  headerLines: string[];
  now: Date;
  dateFormat: DateFormat;
  timeFormat: TimeFormat;
  roll: Roll;
  /** The `receipt` texts. */
  texts: Translate;
}

/** The slip with the number that a kiosk's guest says at the counter. */
export function kioskSlipOps(slip: KioskSlip): PrintOp[] {
  const out = new Ops(slip.roll);
  for (const line of slip.headerLines) out.centred(line);
  out.rule("=");
  out.centred(textOf(slip.texts, "kiosk_slip_title", "Your order number"), { bold: true });
  out.blank();
  out.centred(slip.orderNumber, { bold: true, size: [4, 4] });
  out.blank();
  const pay = out.fold(textOf(slip.texts, "kiosk_slip_pay", "Please pay at the counter and say this number"));
  for (const piece of wrapped(pay, out.width)) out.line(piece, { align: "center" });
  out.rule();
  out.centred(stampOf(slip.now, slip));
  return out.end();
}

const SAMPLE_SETS = ["ascii", "utf8", "cp852", "translit"] as const;

/** The venue's text that shows best what a character set keeps: the one with most letters beyond ASCII. */
export function characterSample(candidates: (string | undefined)[]): string | undefined {
  // Plain ASCII still makes a sample: its rows show what each set keeps of the venue's own name.
  let best: string | undefined;
  let bestShare = -1;
  for (const candidate of candidates) {
    const letters = [...(candidate ?? "").trim()];
    if (!letters.length) continue;
    const share = letters.filter((letter) => letter > "\u007F").length / letters.length;
    if (share > bestShare) [best, bestShare] = [letters.slice(0, 24).join(""), share];
  }
  return best;
}

/** A printer's own test slip: its settings, its width, its styles, what its character set keeps, its buzzer. */
export function testSlipOps(
  printer: Printer,
  now: string,
  productShortName: string,
  sample?: string,
): PrintOp[] {
  const out = new Ops(printer);
  const section = (title: string) => {
    out.blank();
    out.line(`-- ${title} `.padEnd(out.width, "-"));
  };
  out.centred(`${productShortName.toUpperCase()} TEST`, { bold: true });
  out.centred(printer.name);
  out.centred(`${printer.paperWidth} / ${printer.encoding} / cut feed ${printer.cutFeedLines}`);
  out.centred(now);
  section(`WIDTH ${out.width} COLS`);
  out.line("1234567890".repeat(Math.ceil(out.width / 10)).slice(0, out.width));
  out.line(`|${"-".repeat(out.width - 2)}|`);
  section("STYLE");
  out.line("normal");
  out.line("bold", { bold: true });
  out.line("tall", { size: [1, 2] });
  out.line("wide", { size: [2, 1] });
  out.line("big", { size: [2, 2] });
  out.line("centred", { align: "center" });
  out.line("right", { align: "right" });
  if (sample) {
    section("CHARACTER SET");
    out.line("legible rows = what this head carries");
    for (const set of SAMPLE_SETS) {
      const folded = foldPrintText(sample, set);
      const shown = /\p{L}/u.test(folded) ? folded : "(nothing survives)";
      out.line(`${set.padEnd(12)}${shown}`);
    }
  }
  section("BUZZER");
  out.push(...buzzerOps());
  out.line("two beeps just now = buzzer supported");
  return out.end();
}
