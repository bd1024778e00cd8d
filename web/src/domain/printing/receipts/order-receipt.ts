// The sales receipt of an order, and its bill while it is still to be paid.

import type { Translate } from "@/i18n";
import type { CustomerFields, OrderItemView, OrderView, TenderView } from "@/native/bindings.gen";
import { addDays } from "../../calendar";
import { dates } from "../../dates";
import { MILLI, priceUnit, quantityText, roundedQuotient } from "../../measures";
import { receiptNumberText } from "../../orders/receipt-number";
import { vatBreakdown } from "../../orders/vat-breakdown";
import {
  orderNumberText,
  paperAmount,
  paperDate,
  paperDay,
  type ReceiptExtras,
  type ReceiptItem,
  type ReceiptText,
} from "../layout";
import {
  date,
  itemTitle,
  methodLabel,
  modifierName,
  type PaperContext,
  saleDocument,
  stamp,
  tableOf,
  vatRows,
} from "./paper";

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
    const name = modifierName(modifier, texts);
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
