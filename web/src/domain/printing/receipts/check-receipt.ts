// The receipt or bill of one check of a split order.

import type { CheckView, OrderView } from "@/native/bindings.gen";
import { checkVatBreakdown } from "../../orders/vat-breakdown";
import { orderNumberText, type ReceiptItem, type ReceiptText } from "../layout";
import {
  itemTitle,
  methodLabel,
  modifierName,
  type PaperContext,
  saleDocument,
  stamp,
  tableOf,
  vatRows,
} from "./paper";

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
        text: modifierName(modifier, texts),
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
