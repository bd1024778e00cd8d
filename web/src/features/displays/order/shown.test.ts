import { describe, expect, it } from "vitest";
import type { OrderView } from "@/native/bindings.gen";
import { changeOf, phaseOf, shownOrder } from "./shown";

const order = (fields: Partial<OrderView> = {}) =>
  ({
    id: "o1",
    orderType: "take_away",
    status: "open",
    paidMinor: 0,
    items: [{ status: "pending" }],
    tenders: [],
    ...fields,
  }) as OrderView;

describe("what the customer order display shows", () => {
  it.each<[string, Partial<OrderView>, string | undefined, boolean]>([
    ["the focused order", {}, "o1", true],
    ["an order that is no longer focused", {}, "o2", false],
    ["an order of a kind the display leaves out", { orderType: "dine_in" }, "o1", false],
    ["an open order without lines", { items: [] }, "o1", false],
    [
      "an open order whose every line was voided",
      { items: [{ status: "voided" }] as OrderView["items"] },
      "o1",
      false,
    ],
    ["a paid order, whatever its lines", { status: "closed", items: [] }, "o1", true],
  ])("%s: %s", (_, fields, focused, shown) => {
    const candidate = order(fields);
    expect(shownOrder(candidate, focused, ["take_away", "delivery"])).toBe(shown ? candidate : undefined);
  });

  it("moves from ringing up to paying to the thank-you, with the change of every tender", () => {
    expect(phaseOf(undefined)).toBe("idle");
    expect(phaseOf(order())).toBe("order");
    expect(phaseOf(order({ paidMinor: 500 }))).toBe("paying");
    const tenders = [{ changeMinor: 120 }, { changeMinor: 0 }, { changeMinor: 30 }] as OrderView["tenders"];
    const paid = order({ status: "closed", tenders });
    expect(phaseOf(paid)).toBe("thanks");
    expect(changeOf(paid)).toBe(150);
  });
});
