import type { RegisterView } from "@/native/bindings.gen";

/** A day of the register at the sample venue: opened 08:55 and closed 22:40 UTC on 2026-08-07. */
export function sampleSession(kind: "X" | "Z"): RegisterView {
  return {
    sessionId: "00000000-0000-0000-0000-000000000042",
    businessDate: "2026-08-07",
    sessionSeq: 1,
    openedByStaffId: "",
    openedAt: "2026-08-07T08:55:00Z",
    closedAt: kind === "Z" ? "2026-08-07T22:40:00Z" : null,
    closedByStaffId: null,
    openingFloatMinor: 10000,
    cashTenderedMinor: 80000,
    cashChangeMinor: 0,
    cashTipsMinor: 0,
    cashRefundsMinor: 1200,
    payInsMinor: 5000,
    dropsMinor: 30000,
    expectedMinor: 63800,
    earlierDaysMinor: 0,
    openOrdersNote: null,
    openOrdersCount: null,
    openOrdersMinor: null,
    movements: [
      {
        id: "m1",
        kind: "pay_in",
        amountMinor: 5000,
        reason: "",
        staffId: "",
        createdAt: "2026-08-07T12:00:00Z",
      },
      {
        id: "m2",
        kind: "drop",
        amountMinor: 30000,
        reason: "",
        staffId: "",
        createdAt: "2026-08-07T18:00:00Z",
      },
    ],
    payments: [
      { method: "card", count: 31, amountMinor: 121500 },
      { method: "cash", count: 42, amountMinor: 80000 },
    ],
    refundsCount: 1,
    refundsMinor: 1200,
    receiptsOriginal: 71,
    receiptsCopy: 2,
    noSaleCount: 0,
    drawerOpens: 42,
    grandPaymentsMinor: null,
    grandRefundsMinor: null,
  };
}
