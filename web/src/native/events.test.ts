import { describe, expect, expectTypeOf, test } from "vitest";
import type { Event, EventPayloads, TenderAppliedPayload, TenderView } from "./bindings.gen";
import { commands } from "./bindings.gen";
import { type DomainEvent, type EventHandlers, firstEventOf, handlerOf } from "./events";

const envelope = {
  epoch: 1,
  v: 1,
  commandId: "c1",
  businessDate: "2026-08-02",
  createdAt: "2026-08-02T19:42:00Z",
};
const event = <Type extends keyof EventPayloads>(seq: number, type: Type, payload: EventPayloads[Type]) =>
  ({ ...envelope, seq, eventId: `e${seq}`, type, payload, orderId: "o1" }) as Event & DomainEvent<Type>;

const paid: TenderAppliedPayload = {
  tenderId: "t1",
  method: "cash",
  amountMinor: 2000,
  tipMinor: 0,
  changeMinor: 500,
  roundingMinor: 0,
  surchargeMinor: 0,
  appliedByStaffId: "s1",
};
const outcome: Event[] = [
  event(1, "register.opened", {
    sessionId: "r1",
    openingFloatMinor: 0,
    openedByStaffId: "s1",
    deviceId: "d1",
  }),
  event(2, "tender.applied", paid),
  event(3, "tender.applied", { ...paid, tenderId: "t2" }),
];

describe("events", () => {
  test("the first of a type is found, with its payload's record", () => {
    const applied = firstEventOf(outcome, "tender.applied");
    expect(applied?.seq).toBe(2);
    expectTypeOf(applied).toEqualTypeOf<DomainEvent<"tender.applied"> | undefined>();
    expect(firstEventOf(outcome, "order.closed")).toBeUndefined();
  });

  test("a test of the type tells the payload", () => {
    const [opened] = outcome;
    if (opened?.type !== "register.opened") throw new Error("not the register's opening");
    expectTypeOf(opened.payload.openedByStaffId).toEqualTypeOf<string>();
    // @ts-expect-error a register's opening has no tender
    expect(opened.payload.tenderId).toBeUndefined();
  });

  test("each type goes to its own handler, bound to the event, and a type without one to none", () => {
    const handlers: EventHandlers<string> = {
      "tender.applied": ({ payload }) => payload.tenderId,
      "register.opened": ({ payload }) => payload.sessionId,
    };
    expect(outcome.map((each) => handlerOf(handlers, each)?.())).toEqual(["r1", "t1", "t2"]);
    expect(handlerOf(handlers, event(4, "withheld", {}))).toBeUndefined();

    const mismatched: EventHandlers<string> = {
      // @ts-expect-error a handler is given the events of its own type only
      "tender.applied": (closed: DomainEvent<"order.closed">) => closed.payload.closedByStaffId,
    };
    expect(mismatched).toBeDefined();
  });
});

describe("the bindings' types", () => {
  test("a closed set of names is a union of them", () => {
    expectTypeOf<TenderView["method"]>().toEqualTypeOf<"cash" | "card" | "platform" | "other">();
  });

  test("a swapped argument does not compile", () => {
    const swapped = () =>
      // @ts-expect-error the permission and the one left out trade places
      commands.getStaffHolding({ permission: null, exceptStaffId: "order.void" });
    expect(swapped).toBeTypeOf("function");
  });
});
