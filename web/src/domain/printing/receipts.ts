// The documents that a guest takes away: the sales receipt and the bill, the receipt or bill of one check of a
// split order, the refund receipt and the return slip, each a `ReceiptText` for `layoutReceiptText`; and the gift
// receipt and a booking's slip, laid out here. Nothing here reads a setting, so a preview and a print are alike.

import type { Translate } from "@/i18n";
import type { CheckView, CustomerFields, OrderItemView, OrderView, TenderView } from "@/native/bindings.gen";
import { addDays } from "../calendar";
import { dates } from "../dates";
import { MILLI, priceUnit, quantityText, roundedQuotient } from "../measures";
import { receiptNumberText } from "../orders/receipt-number";
import { checkVatBreakdown, type VatRow, vatBreakdown } from "../orders/vat-breakdown";
import type { LegalEntity } from "../venue/settings";
import type { Branding } from "./config";
import {
  centred,
  orderNumberText,
  PAPER,
  type PaperMoney,
  paperAmount,
  paperDate,
  paperDay,
  paperTime,
  type ReceiptExtras,
  type ReceiptItem,
  type ReceiptText,
  twoColumns,
  wrapped,
} from "./layout";
import type { Roll } from "./printers";
import { foldPrintText } from "./text";

/** What every printed document of the venue shares. `texts` are the `receipt` texts in the branding's language. */
export interface PaperContext {
  branding: Branding;
  texts: Translate;
  /** The names of units in the same language. */
  units: Translate;
  money: PaperMoney;
  venueName: string;
  legalEntity?: LegalEntity;
  /** The "Powered by" line, when the venue shows it. */
  signature?: string;
  headlineVatBp: number;
  now: Date;
}

function headerLines({ branding, venueName, legalEntity, texts }: PaperContext): string[] {
  const lines = branding.headerLines.length ? [...branding.headerLines] : [venueName];
  if (branding.legalEntityLine === "never" || !legalEntity) return lines;
  return [...lines, ...legalEntityLines(legalEntity, branding.locale, texts)];
}

/** Who trades here, in a language when the entity names itself in it. `texts` are the `receipt` texts. */
export function legalEntityLines(
  legalEntity: LegalEntity,
  locale: string | undefined,
  texts: Translate,
): string[] {
  const lines: string[] = [];
  const name = (locale && legalEntity.nameI18n?.[locale]) || legalEntity.name;
  const company = legalEntity.companyId && `${texts("company_id")} ${legalEntity.companyId}`;
  const first = [name, company].filter(Boolean).join(" · ");
  if (first) lines.push(first);
  if (legalEntity.vatPayer !== false && (name || company)) lines.push(texts("vat_payer"));
  const address = (locale && legalEntity.addressI18n?.[locale]) || legalEntity.address;
  if (address) lines.push(address);
  if (legalEntity.phone) lines.push(legalEntity.phone);
  return lines;
}

function footerLines({ branding, texts, signature }: PaperContext): string[] {
  const lines = branding.footerLines.length ? [...branding.footerLines] : [texts("thank_you")];
  return signature ? [...lines, signature] : lines;
}

/** A document between the venue's head lines and its foot lines. */
function venueDocument(
  context: PaperContext,
  { extras, ...body }: Omit<ReceiptText, "headerLines" | "footerLines">,
): ReceiptText {
  const document = { headerLines: headerLines(context), ...body, footerLines: footerLines(context) };
  return extras ? { ...document, extras } : document;
}

/** A sale's document: the rows about it, then its items under their heading, between the venue's lines. */
function saleDocument(
  context: PaperContext,
  title: string,
  sections: Omit<ReceiptText, "headerLines" | "title" | "itemsHeading" | "footerLines">,
): ReceiptText {
  const { metaRows, ...rest } = sections;
  return venueDocument(context, { title, metaRows, itemsHeading: context.texts("items"), ...rest });
}

function stamp(at: Date, { branding, texts }: PaperContext) {
  return [
    { label: texts("date"), value: paperDate(at, branding.dateFormat) },
    { label: texts("time"), value: paperTime(at, branding.timeFormat) },
  ];
}

const date = (text: string | null | undefined) => (text ? new Date(text) : undefined);

function tableOf(order: Pick<OrderView, "tableId" | "tabName">): string | undefined {
  return order.tableId ?? order.tabName ?? undefined;
}

function methodLabel(texts: Translate, method: string, platform?: string | null): string {
  const known = ["cash", "card", "platform"].includes(method) ? method : "other";
  const label = texts(`method_${known}`);
  return method === "platform" && platform ? `${label} (${platform})` : label;
}

function vatRows(rows: VatRow[], texts: Translate) {
  return rows
    .filter(({ bp }) => bp > 0)
    .map(({ bp, vat }) => ({ label: `${texts("vat")} ${bp / 100}%`, amount: vat }));
}

function itemTitle(item: OrderItemView, texts: Translate): string {
  if (item.source !== "share") return item.name;
  const number = /#(\S+)/u.exec(item.name)?.[1];
  return number ? `${texts("share_of")} #${number}` : texts("share_of");
}

function orderItem(order: OrderView, item: OrderItemView, context: PaperContext): ReceiptItem {
  const { texts, money, units } = context;
  const measured = item.measure !== null;
  const sublines: ReceiptItem["sublines"] = [];
  if (measured) {
    const price = paperAmount(item.unitPriceMinor, money);
    const basis = priceUnit(item.measure ?? "", item.priceBasis, units);
    sublines.push({ text: `${quantityText(item.qtyMilli, item.measure, units)} x ${price}/${basis}` });
  }
  for (const modifier of item.modifiers) {
    const name = modifier.kind === "remove" ? `${texts("no_prefix")} ${modifier.name}` : `+ ${modifier.name}`;
    const change = measured
      ? roundedQuotient(
          BigInt(modifier.priceDeltaMinor) * BigInt(item.qtyMilli),
          BigInt(MILLI * Math.max(1, item.priceBasis)),
        )
      : modifier.priceDeltaMinor * item.qty;
    sublines.push(change ? { text: name, amount: change } : { text: name });
  }
  const comped = item.status === "comped";
  if (!comped)
    for (const discount of order.discounts.filter(({ orderItemId }) => orderItemId === item.id))
      sublines.push({ text: texts("discount"), amount: -discount.amountMinor });
  if (comped) sublines.push({ text: texts("comp"), amount: -item.lineTotalMinor });
  return {
    title: itemTitle(item, texts),
    qty: measured ? 1 : item.qty,
    unitPrice: measured ? item.lineTotalMinor : item.unitPriceMinor,
    total: item.lineTotalMinor,
    sublines,
    vatBp: item.vatBp ?? context.headlineVatBp,
    qtyText: measured ? quantityText(item.qtyMilli, item.measure, units) : undefined,
  };
}

const liveCharges = (order: OrderView) =>
  order.charges.filter(({ removed, amountMinor }) => !removed && amountMinor > 0);
const isFixed = (charge: OrderView["charges"][number]) =>
  charge.kind !== "discount" && charge.basis !== "percent";

function chargeLabel(charge: OrderView["charges"][number]): string {
  return charge.basis === "percent" && charge.percentBp !== null
    ? `${charge.label} (${charge.percentBp / 100}%)`
    : charge.label;
}

function tenderRows(tenders: TenderView[], texts: Translate): ReceiptText["paymentRows"] {
  const rows: ReceiptText["paymentRows"] = [];
  const rounding = tenders.reduce((sum, tender) => sum + tender.roundingMinor, 0);
  if (rounding !== 0) rows.push({ label: texts("rounding"), amount: rounding });
  for (const tender of tenders)
    rows.push({ label: methodLabel(texts, tender.method, tender.platform), amount: tender.amountMinor });
  const tips = tenders.reduce((sum, tender) => sum + tender.tipMinor, 0);
  if (tips > 0) rows.push({ label: texts("tip"), amount: tips });
  const change = tenders.reduce((sum, tender) => sum + tender.changeMinor, 0);
  if (change > 0) rows.push({ label: texts("change"), amount: change });
  return rows;
}

export interface OrderDocumentOptions {
  variant: "receipt" | "bill";
  copy?: boolean;
  /** The customer's record, for the bill-to block of a page. */
  customer?: CustomerFields;
}

/** Who is billed, as a page prints it: the legal name, the international one, the ids and the address. */
function billToLines(customer: CustomerFields | undefined, texts: Translate): string[] {
  if (!customer) return [];
  const name = customer.legalName || customer.displayName;
  const lines = [name];
  if (customer.legalNameIntl && customer.legalNameIntl !== name) lines.push(customer.legalNameIntl);
  if (customer.idNumber) lines.push(`${texts("company_id")} ${customer.idNumber}`);
  if (customer.vatNumber) lines.push(`${texts("vat_number")} ${customer.vatNumber}`);
  if (customer.address) lines.push(customer.address);
  return lines.filter(Boolean);
}

/** Where a bill is to be paid: the legal entity's accounts, a reference and, when the layout sets one, a date. */
function paymentBlock(order: OrderView, at: Date, context: PaperContext): ReceiptExtras["payment"] {
  const { legalEntity, branding, texts } = context;
  const layout = branding.pageLayout;
  const chosen = layout?.paymentAccountIds;
  const accounts = (legalEntity?.paymentAccounts ?? []).filter(
    ({ id, account }) => account && (!chosen || chosen.includes(id)),
  );
  const day = paperDate(at, branding.dateFormat);
  const dueDays = layout?.dueDays ?? 0;
  // Counted in the venue's days, from the venue's date of the bill.
  const due = addDays(dates().wallClock(at).date, dueDays);
  return {
    recipient: legalEntity?.name,
    accounts,
    reference: `${texts("order")} ${orderNumberText(order)} · ${day}`,
    dueDate: dueDays > 0 ? paperDay(due, branding.dateFormat) : undefined,
  };
}

/** The sales receipt of an order, or its bill while it is still to be paid. */
export function orderReceipt(
  order: OrderView,
  context: PaperContext,
  { variant, copy, customer }: OrderDocumentOptions,
): ReceiptText {
  const { texts } = context;
  const at =
    variant === "receipt"
      ? (date(order.closedAt) ?? context.now ?? date(order.openedAt))
      : (context.now ?? date(order.openedAt));
  const title = texts(variant === "receipt" ? "title" : "bill_title");

  const shown = at ?? new Date();
  const metaRows = [...stamp(shown, context), { label: texts("order"), value: orderNumberText(order) }];
  const receiptNumber = receiptNumberText(order);
  if (receiptNumber) metaRows.push({ label: texts("number"), value: receiptNumber });
  const table = tableOf(order);
  if (table) metaRows.push({ label: texts("table"), value: table });

  const items = order.items
    .filter(({ status }) => status !== "voided")
    .map((item) => orderItem(order, item, context));
  const charges = liveCharges(order);
  for (const charge of charges.filter(isFixed)) {
    const qty = charge.basis === "fixed_per_guest" ? Math.max(1, order.guestCount ?? 0) : 1;
    const unitPrice = charge.unitAmountMinor ?? Math.round(charge.amountMinor / qty);
    items.push({
      title: charge.label,
      qty,
      unitPrice,
      total: charge.amountMinor,
      sublines: [],
      vatBp: context.headlineVatBp,
    });
  }

  const totalRows: ReceiptText["totalRows"] = [];
  const orderDiscounts = order.discounts.filter(({ orderItemId }) => orderItemId === null);
  const anyDiscount = order.discounts.length > 0;
  if (anyDiscount || charges.length) {
    const counted = order.items.filter(({ status }) => status !== "voided" && status !== "comped");
    const lines = counted.reduce((sum, item) => sum + item.lineTotalMinor, 0);
    const fixed = charges.filter(isFixed).reduce((sum, charge) => sum + charge.amountMinor, 0);
    totalRows.push({ label: texts("subtotal"), amount: lines + fixed });
    if (orderDiscounts.length)
      totalRows.push({
        label: texts("discount"),
        amount: -orderDiscounts.reduce((sum, d) => sum + d.amountMinor, 0),
      });
    for (const charge of charges.filter(({ kind }) => kind === "discount"))
      totalRows.push({ label: chargeLabel(charge), amount: -charge.amountMinor });
    for (const charge of charges.filter((charge) => charge.kind !== "discount" && charge.basis === "percent"))
      totalRows.push({ label: chargeLabel(charge), amount: charge.amountMinor });
  }
  const vat = vatBreakdown(order, context.headlineVatBp);
  totalRows.push(...vatRows(vat, texts), { label: texts("total"), amount: order.totalMinor });

  const messages: string[] = [];
  let paymentRows: ReceiptText["paymentRows"];
  const due = order.totalMinor - order.paidMinor;
  if (variant === "receipt") paymentRows = tenderRows(order.tenders, texts);
  else {
    paymentRows = [{ label: texts("amount_due"), amount: due }];
    if (due > 0) messages.push(texts("unpaid"));
  }
  if (copy) messages.push(texts("copy"));

  return saleDocument(context, copy ? `${title} — ${texts("copy")}` : title, {
    metaRows,
    items,
    totalRows,
    paymentRows,
    messages,
    extras: {
      variant,
      vat,
      guestRows: guestRows(order, texts),
      billTo: billToLines(customer, texts),
      invoiceTitle: texts("invoice_title"),
      copyMark: copy ? texts("copy") : undefined,
      unpaidMark: variant === "bill" && due > 0 ? texts("unpaid") : undefined,
      payment: variant === "bill" ? paymentBlock(order, shown, context) : undefined,
    },
  });
}

function guestRows(order: OrderView, texts: Translate) {
  const types: Record<string, string> = {
    dine_in: "type_dine_in",
    take_away: "type_takeaway",
    delivery: "type_delivery",
  };
  const rows: { label: string; value: string }[] = [];
  const type = types[order.orderType];
  if (type) rows.push({ label: texts("order_type"), value: texts(type) });
  if ((order.guestCount ?? 0) > 0) rows.push({ label: texts("guests"), value: String(order.guestCount) });
  if (order.customerDisplayName) rows.push({ label: texts("bill_to"), value: order.customerDisplayName });
  return rows;
}

export interface CheckPosition {
  n: number;
  of: number;
}

/**
 * The receipt or bill of one check. Its VAT is that of what it holds: a check of lines at its lines' own
 * rates, a check of an amount spread over the order's rates as the order's own breakdown has them.
 */
export function checkReceipt(
  order: OrderView,
  check: CheckView,
  position: CheckPosition,
  context: PaperContext,
  variant: "receipt" | "bill",
): ReceiptText {
  const { texts } = context;
  const metaRows = [
    ...stamp(context.now, context),
    { label: texts("order"), value: orderNumberText(order) },
    { label: texts("check"), value: texts("check_of", { n: position.n, of: position.of }) },
  ];
  const table = tableOf(order);
  if (table) metaRows.push({ label: texts("table"), value: table });
  if (check.customerDisplayName)
    metaRows.push({ label: texts("customer"), value: check.customerDisplayName });

  const byId = new Map(order.items.map((item) => [item.id, item]));
  const items: ReceiptItem[] = check.lines.map((line) => {
    const item = byId.get(line.orderItemId);
    const qty = Math.max(1, line.qty);
    return {
      title: item ? itemTitle(item, texts) : "",
      qty,
      unitPrice: Math.round(line.amountMinor / qty),
      total: line.amountMinor,
      sublines: (item?.modifiers ?? []).map((modifier) => ({
        text: modifier.kind === "remove" ? `${texts("no_prefix")} ${modifier.name}` : `+ ${modifier.name}`,
      })),
      vatBp: item?.vatBp ?? context.headlineVatBp,
    };
  });

  const totalRows: ReceiptText["totalRows"] = [];
  const lines = check.lines.reduce((sum, line) => sum + line.amountMinor, 0);
  if (check.lines.length && lines !== check.amountMinor)
    totalRows.push(
      { label: texts("subtotal"), amount: lines },
      { label: texts("share_of_charges"), amount: check.amountMinor - lines },
    );
  const vat = checkVatBreakdown(order, check, context.headlineVatBp);
  totalRows.push(...vatRows(vat, texts), { label: texts("total"), amount: check.amountMinor });

  const paymentRows: ReceiptText["paymentRows"] = [];
  const messages: string[] = [];
  if (variant === "receipt") {
    for (const tender of order.tenders.filter(({ checkId }) => checkId === check.id)) {
      paymentRows.push({
        label: methodLabel(texts, tender.method, tender.platform),
        amount: tender.amountMinor,
      });
      if (tender.changeMinor > 0) paymentRows.push({ label: texts("change"), amount: -tender.changeMinor });
    }
  } else if (check.amountMinor - check.paidMinor > 0) messages.push(texts("due_now"));

  return saleDocument(context, texts(variant === "receipt" ? "title" : "bill_title"), {
    metaRows,
    items,
    totalRows,
    paymentRows,
    messages,
  });
}

export interface RefundFacts {
  amountMinor: number;
  method: string;
  platform?: string | null;
  reason: string;
}

function refundMeta(order: OrderView, reason: string, context: PaperContext) {
  return [
    ...stamp(context.now, context),
    { label: context.texts("order"), value: orderNumberText(order) },
    { label: context.texts("reason"), value: reason },
  ];
}

export function refundReceipt(order: OrderView, refund: RefundFacts, context: PaperContext): ReceiptText {
  const { texts } = context;
  return venueDocument(context, {
    title: texts("refund_title"),
    metaRows: refundMeta(order, refund.reason, context),
    items: [],
    totalRows: [{ label: texts("refunded"), amount: refund.amountMinor }],
    paymentRows: [
      {
        label: `${texts("refunded_to")} ${methodLabel(texts, refund.method, refund.platform)}`,
        amount: refund.amountMinor,
      },
    ],
    messages: [],
  });
}

export interface ReturnFacts {
  lines: { orderItemId: string; qtyMilli: number }[];
  refunds: { method: string; amountMinor: number }[];
  reason: string;
}

/** What each line is worth after its discounts and its share of the order's, the remainder on the largest. */
function netValues(order: OrderView): Map<string, number> {
  const counted = order.items.filter(({ status }) => status !== "voided" && status !== "comped");
  const values = new Map<string, number>();
  for (const item of counted) {
    const own = order.discounts.filter(({ orderItemId }) => orderItemId === item.id);
    values.set(item.id, item.lineTotalMinor - own.reduce((sum, d) => sum + d.amountMinor, 0));
  }
  const orderLevel =
    order.discounts
      .filter(({ orderItemId }) => orderItemId === null)
      .reduce((sum, d) => sum + d.amountMinor, 0) +
    order.charges
      .filter(({ removed, kind }) => !removed && kind === "discount")
      .reduce((sum, c) => sum + c.amountMinor, 0);
  const whole = [...values.values()].reduce((sum, value) => sum + value, 0);
  if (orderLevel === 0 || whole <= 0) return values;
  const ranked = [...values].sort(([, a], [, b]) => b - a);
  let left = orderLevel;
  for (const [id, value] of ranked.slice(1)) {
    const share = Math.round((orderLevel * value) / whole);
    values.set(id, value - share);
    left -= share;
  }
  const [largest] = ranked;
  if (largest) values.set(largest[0], largest[1] - left);
  return values;
}

export function returnSlip(order: OrderView, returned: ReturnFacts, context: PaperContext): ReceiptText {
  const { texts } = context;
  const values = netValues(order);
  const byId = new Map(order.items.map((item) => [item.id, item]));
  const items: ReceiptItem[] = returned.lines.flatMap((line) => {
    const item = byId.get(line.orderItemId);
    if (!item) return [];
    const sold = item.qtyMilli || item.qty * MILLI;
    const value = roundedQuotient(
      BigInt(values.get(item.id) ?? 0) * BigInt(line.qtyMilli),
      BigInt(Math.max(1, sold)),
    );
    if (item.measure !== null)
      return [
        {
          title: `${item.name} ${quantityText(line.qtyMilli, item.measure, context.units)}`,
          qty: 1,
          unitPrice: value,
          total: value,
          sublines: [],
        },
      ];
    const qty = Math.max(1, Math.round(line.qtyMilli / MILLI));
    return [{ title: item.name, qty, unitPrice: Math.round(value / qty), total: value, sublines: [] }];
  });
  return venueDocument(context, {
    title: texts("return_title"),
    metaRows: refundMeta(order, returned.reason, context),
    items,
    totalRows: [
      { label: texts("returned_goods"), amount: items.reduce((sum, item) => sum + (item.total ?? 0), 0) },
    ],
    paymentRows: returned.refunds.map((refund) => ({
      label: `${texts("refunded_to")} ${methodLabel(texts, refund.method)}`,
      amount: refund.amountMinor,
    })),
    messages: [],
  });
}

/** Where a laid-out document goes: the paper's width and the printer's character set. */
export type RollOf = Pick<Roll, "paperWidth" | "encoding">;

function framed(title: string, width: number): string[] {
  return ["", "=".repeat(width), centred(title, width), "=".repeat(width)];
}

/** How a slip for the roll is written: `fold` readies a text for the printer, `width` is its columns. */
interface RollSlip {
  lines: string[];
  width: number;
  fold(text: string): string;
}

/** A slip laid out for the roll: the venue's head, the title of `titleKey` framed, what `body` writes, then the venue's foot. */
function rollSlip(context: PaperContext, roll: RollOf, titleKey: string, body: (slip: RollSlip) => void) {
  const width = PAPER[roll.paperWidth].columns;
  const fold = (text: string) => foldPrintText(text, roll.encoding);
  const lines = headerLines(context).map((line) => centred(fold(line), width));
  lines.push(...framed(fold(context.texts(titleKey)), width));
  body({ lines, width, fold });
  for (const footer of footerLines(context))
    for (const piece of wrapped(fold(footer), width)) lines.push(centred(piece, width));
  lines.push("", "=".repeat(width), "");
  return lines.join("\n");
}

/** The gift receipt, laid out for the roll: what was bought, without a price. */
export function giftReceiptText(order: OrderView, context: PaperContext, roll: RollOf): string {
  const { texts, branding } = context;
  const at = date(order.closedAt) ?? context.now;
  return rollSlip(context, roll, "gift_title", ({ lines, width, fold }) => {
    lines.push(twoColumns(`${fold(texts("date"))}:`, paperDate(at, branding.dateFormat), width));
    lines.push(twoColumns(`${fold(texts("order"))}:`, fold(orderNumberText(order)), width));
    lines.push("", "-".repeat(width));
    for (const item of order.items.filter(({ status }) => status !== "voided")) {
      const qty =
        item.measure !== null ? quantityText(item.qtyMilli, item.measure, context.units) : String(item.qty);
      lines.push(...wrapped(fold(`${qty} x ${itemTitle(item, texts)}`), width));
      for (const modifier of item.modifiers) {
        const name =
          modifier.kind === "remove" ? `${texts("no_prefix")} ${modifier.name}` : `+ ${modifier.name}`;
        lines.push(`  ${fold(name)}`);
      }
    }
    lines.push("-".repeat(width), "");
  });
}

export interface ReservationFacts {
  party: string;
  startsAt: Date;
  durationMinutes: number;
  guests?: number;
  places: string[];
  phone?: string;
  /** The deposit as the venue writes it, and what it says about it. */
  deposit?: string;
  depositNote?: string;
  note?: string;
}

/** A booking's slip, laid out for the roll. */
export function reservationSlipText(booking: ReservationFacts, context: PaperContext, roll: RollOf): string {
  const { texts, branding } = context;
  return rollSlip(context, roll, "reservation_title", ({ lines, width, fold }) => {
    const row = (label: string, value: string) => twoColumns(fold(label), fold(value), width);
    lines.push(row(texts("party"), booking.party));
    lines.push(row(texts("date"), paperDate(booking.startsAt, branding.dateFormat)));
    lines.push(row(texts("time"), paperTime(booking.startsAt, branding.timeFormat)));
    lines.push(row(texts("duration"), `${booking.durationMinutes} min`));
    if (booking.guests) lines.push(row(texts("guests"), String(booking.guests)));
    if (booking.places.length) lines.push(row(texts("table"), booking.places.join(", ")));
    if (booking.phone) lines.push(row(texts("phone"), booking.phone));
    if (booking.deposit) {
      lines.push(row(texts("deposit"), booking.deposit));
      for (const piece of wrapped(fold(booking.depositNote ?? ""), width - 2)) lines.push(`  ${piece}`);
    }
    if (booking.note) lines.push("", ...wrapped(fold(booking.note), width));
    const printed = `${paperDate(context.now, branding.dateFormat)} ${paperTime(context.now, branding.timeFormat)}`;
    lines.push("", row(texts("printed"), printed), "");
  });
}
