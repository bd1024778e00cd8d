import { describe, expect, it } from "vitest";
import type { OrderView } from "@/native/bindings.gen";
import { canReturn, refundableTenders, spreadOver, worthMinor } from "./returns";

const line = (id: string, qtyMilli: number, lineTotalMinor: number, more = {}) => ({
  ...{ id, qtyMilli, lineTotalMinor, returnedMilli: 0, status: "fired" },
  ...more,
});
const tender = (id: string, method: string, amountMinor: number, more = {}) => ({
  ...{ id, method, amountMinor, changeMinor: 0, roundingMinor: 0, refundedMinor: 0 },
  ...more,
});

function sale(parts: object = {}): OrderView {
  return {
    items: [
      line("mugs", 3000, 3000),
      line("beans", 500, 1600),
      line("gift", 1000, 900, { status: "comped" }),
    ],
    discounts: [],
    charges: [],
    tenders: [tender("cash", "cash", 5000, { changeMinor: 400 })],
    ...parts,
  } as unknown as OrderView;
}

describe("a return", () => {
  it("is worth what was paid for the goods", () => {
    expect(worthMinor(sale(), { mugs: 1000, beans: 125 })).toBe(1400);

    const discounted = sale({
      discounts: [
        { orderItemId: "beans", amountMinor: 600 },
        { orderItemId: null, amountMinor: 400 },
      ],
      charges: [{ kind: "charge", amountMinor: 500 }],
    });
    expect(worthMinor(discounted, { mugs: 1000 })).toBe(900);
    expect(worthMinor(discounted, { mugs: 3000, beans: 500 })).toBe(3600);
  });

  it("goes back to no payment beyond what it settled", () => {
    const tenders = [
      tender("cash", "cash", 2000, { changeMinor: 500, roundingMinor: 2, refundedMinor: 300 }),
      tender("courier", "platform", 1000),
      tender("card", "card", 700),
    ];
    expect(spreadOver(refundableTenders(sale({ tenders })), 5000)).toEqual({ cash: 1198, card: 700 });
  });

  it("is offered only while goods and money are left", () => {
    expect(canReturn(sale())).toBe(true);
    expect(canReturn(sale({ tenders: [tender("courier", "platform", 4600)] }))).toBe(false);
    const items = [
      line("mugs", 3000, 3000, { returnedMilli: 3000 }),
      line("jam", 1000, 400, { status: "voided" }),
    ];
    expect(canReturn(sale({ items }))).toBe(false);
  });
});
