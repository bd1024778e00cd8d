// A paid order in euros and its payments, for the tests of what an order's payments show and give back.

import type { OrderView, TenderView } from "@/native/bindings.gen";

/** A payment of `amountMinor` by `method`, with no change, tip or refund unless `more` says so. */
export const tender = (id: string, method: string, amountMinor: number, more: Partial<TenderView> = {}) =>
  ({
    ...{ id, method, methodId: method, amountMinor, changeMinor: 0, roundingMinor: 0, tipMinor: 0 },
    ...{ refundedMinor: 0, fiscalPath: null, fiscalReceiptRef: null },
    ...more,
  }) as unknown as TenderView;

/** The order "o1", paid on 2026-03-07 by `tenders`. */
export const paidOrder = (tenders: TenderView[] = []) =>
  ({
    ...{ id: "o1", status: "paid", businessDate: "2026-03-07", currency: "EUR", currencyDigits: 2 },
    tenders,
  }) as unknown as OrderView;
