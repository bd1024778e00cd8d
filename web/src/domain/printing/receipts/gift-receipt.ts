// The gift receipt: what was bought, without a price.

import type { OrderView } from "@/native/bindings.gen";
import { quantityText } from "../../measures";
import { orderNumberText, paperDate, twoColumns, wrapped } from "../layout";
import { date, itemTitle, modifierName, type PaperContext, type RollOf, rollSlip } from "./paper";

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
        lines.push(`  ${fold(modifierName(modifier, texts))}`);
      }
    }
    lines.push("-".repeat(width), "");
  });
}
