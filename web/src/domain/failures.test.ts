import { expect, test } from "vitest";
import type { Rejection } from "@/native/bindings.gen";
import { fieldRefusal, rejectionDetail, rejectionText } from "./failures";

test.each<[Partial<Rejection>, string | undefined]>([
  // A permission that the sentence names goes by its name on the roles screen; a bare id is left out.
  [
    { message: "this account may not order.void", permission: "order.void" },
    "this account may not Void items and orders",
  ],
  [
    { message: "order 0194fdc2-fa2f-4cc0-81d3-ff12045b73c8 , it seems, is closed" },
    "order, it seems, is closed",
  ],
  [{ message: "ticket 01ARZ3NDEKTSV4RRFFQ69G5FAV gone" }, undefined],
  [{ message: "ask someone who can cash.move", permission: "cash.move" }, "ask someone who"],
  [{ code: "MASTER_OUTDATED", message: "the master does not know this command" }, undefined],
])("the detail of %o", (rejection, detail) => {
  expect(rejectionDetail({ code: "FORBIDDEN", ...rejection } as Rejection)).toBe(detail);
});

test.each<[string, ReturnType<typeof fieldRefusal>]>([
  [
    "order.open: `tabName` is over 4000 characters",
    { field: "tabName", text: "Too long: at most 4000 characters." },
  ],
  ["guestCount may not exceed 9999", { field: "guestCount", text: "At most 9999." }],
  ["qtyMilli must be positive", { field: "qtyMilli", text: "Has to be more than 0." }],
  ["dine-in requires tableId or tabName", undefined],
  ["order 0194fdc2-fa2f-4cc0-81d3-ff12045b73c8 is closed", undefined],
])("the field that %o is about", (message, refusal) => {
  expect(fieldRefusal({ message })).toEqual(refusal);
});

test("a text that was too long is told in a person's words, not the engine's", () => {
  const { title, detail } = rejectionText({
    code: "INVARIANT",
    message: "order.open: `tabName` is over 4000 characters",
    permission: null,
    reason: null,
  });
  expect([title, detail].join(" ")).not.toMatch(/numbers do not add up|tabName|order\.open/);
  expect(detail).toBe("Too long: at most 4000 characters.");
});
