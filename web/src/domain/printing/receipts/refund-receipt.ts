// The receipt of money given back.

import type { OrderView } from "@/native/bindings.gen";
import type { ReceiptText } from "../layout";
import { methodLabel, type PaperContext, refundMeta, venueDocument } from "./paper";

export interface RefundFacts {
  amountMinor: number;
  method: string;
  platform?: string | null;
  reason: string;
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
