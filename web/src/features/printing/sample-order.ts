// The order that previews and test pages print: number 347 at table T7, three lines, a line discount, an order
// discount of 5 %, and a card and a cash payment. Its bill is the same order still open.

import { sampleLine } from "@/domain/orders/sample-line";
import type { Translate } from "@/i18n";
import type { ModifierKind, OrderView, TenderMethod } from "@/native/bindings.gen";

/** 2026-08-02 19:42 on this device's clock, as every preview is stamped. */
export const SAMPLE_TIME = new Date(2026, 7, 2, 19, 42);

const modifier = (name: string, kind: ModifierKind, priceDeltaMinor: number) => ({
  id: `m-${kind}`,
  groupId: "g",
  modifierId: `m-${kind}`,
  name,
  priceDeltaMinor,
  kind,
});

const tender = (
  method: TenderMethod,
  amountMinor: number,
  more: { tipMinor?: number; changeMinor?: number },
) => ({
  id: `t-${method}`,
  checkId: null,
  method,
  methodId: null,
  platform: null,
  amountMinor,
  tipMinor: 0,
  changeMinor: 0,
  roundingMinor: 0,
  refundedMinor: 0,
  fiscalReceiptRef: null,
  fiscalPath: null,
  createdAt: SAMPLE_TIME.toISOString(),
  ...more,
});

/** `texts` are the `receipt.sample` texts of the document's language. */
export function sampleOrder(texts: Translate, variant: "receipt" | "bill", currency: string): OrderView {
  const paid = variant === "receipt";
  const at = SAMPLE_TIME.toISOString();
  return {
    id: "00000000-0000-0000-0000-000000000347",
    parentOrderId: null,
    orderNumberSuffix: null,
    businessDate: "2026-08-02",
    orderNumber: 347,
    receiptNumber: null,
    receiptSeries: null,
    orderType: "dine_in",
    channel: "dine_in",
    brand: null,
    tableId: "T7",
    tabName: null,
    status: paid ? "closed" : "open",
    source: "pos",
    platform: null,
    platformVenueId: null,
    externalRef: null,
    openedByStaffId: "",
    servedByStaffId: "",
    closedByStaffId: null,
    openedAt: at,
    closedAt: paid ? at : null,
    guestCount: null,
    note: null,
    customerNote: null,
    ageVerifiedAt: null,
    ageVerifiedMethod: null,
    ageVerifiedMin: null,
    ageVerifiedByStaffId: null,
    customerId: null,
    customerDisplayName: texts("customer_name"),
    customerVatExempt: false,
    totalMinor: 4500,
    paidMinor: paid ? 4500 : 0,
    cashDueMinor: 0,
    items: [
      sampleLine("dumplings", texts("item_1"), 5, 250, {
        lineTotalMinor: 1500,
        modifiers: [modifier(texts("modifier_add"), "add", 50)],
      }),
      sampleLine("burger", texts("item_2"), 1, 1650, {
        modifiers: [modifier(texts("modifier_remove"), "remove", 0)],
      }),
      sampleLine("wine", texts("item_3"), 2, 900, {}),
    ],
    discounts: [
      { id: "d-line", orderItemId: "wine", kind: "amount", value: 200, amountMinor: 200, reason: "" },
      { id: "d-order", orderItemId: null, kind: "percent", value: 500, amountMinor: 250, reason: "" },
    ],
    charges: [],
    tenders: paid
      ? [tender("card", 3000, { tipMinor: 300 }), tender("cash", 2000, { changeMinor: 500 })]
      : [],
    currency,
    currencyDigits: null,
  };
}
