// The slip of goods brought back, each line at what it was sold for.

import type { OrderView } from "@/native/bindings.gen";
import { MILLI, quantityText, roundedQuotient } from "../../measures";
import type { ReceiptItem, ReceiptText } from "../layout";
import { methodLabel, type PaperContext, refundMeta, venueDocument } from "./paper";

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
