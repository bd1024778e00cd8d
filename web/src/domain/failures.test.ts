import { describe, expect, test } from "vitest";
import { CommandError } from "@/native/answer";
import type { Rejection } from "@/native/bindings.gen";
import { failureText, fieldRefusal, rejectionDetail, rejectionText } from "./failures";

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

describe("a refusal met on a common road is told as the screens tell it", () => {
  const refused = (code: Rejection["code"], message: string) =>
    new CommandError({ kind: "rejected", rejection: { code, message, permission: null, reason: null } });

  test.each<[Rejection["code"], string, string, string | undefined, string]>([
    [
      "INVARIANT",
      "no open register session",
      "The register is closed",
      "Open it on the Register screen first.",
      "The register is closed. Open it on the Register screen first.",
    ],
    [
      "ILLEGAL_STATE",
      "a register session is already open",
      "The register is already open",
      undefined,
      "The register is already open",
    ],
    [
      "ILLEGAL_STATE",
      "this check is already fully tendered",
      "That cannot be done to this order as it stands.",
      "This bill is already paid in full.",
      "This bill is already paid in full.",
    ],
    [
      "INVARIANT",
      "order not fully tendered: 350 of 1200 minor units",
      "The numbers do not add up, so nothing was changed.",
      "Part of this bill is still to be paid.",
      "Part of this bill is still to be paid.",
    ],
    [
      "ILLEGAL_STATE",
      "refunds are same-business-date only in v1",
      "That cannot be done to this order as it stands.",
      "Payments are refunded only on the business day they were taken. Since then, money goes back with the goods, as a return.",
      "Payments are refunded only on the business day they were taken. Since then, money goes back with the goods, as a return.",
    ],
  ])("%s %s", (code, message, title, detail, line) => {
    const error = refused(code, message);
    expect(rejectionText(error.rejection as Rejection)).toEqual({ title, detail });
    expect(rejectionDetail(error.rejection as Rejection)).toBe(detail);
    expect(failureText(error)).toBe(line);
  });

  test.each<[string, string, string]>([
    // A failure that is known says itself; one carrying a system's own words comes whole, never half translated.
    [
      "restore failed: kiosk.enabled is off",
      "The backup could not be restored.",
      "restore failed: kiosk.enabled is off",
    ],
    [
      "restore failed: SQLite: file is not a database",
      "The backup could not be restored.",
      "restore failed: SQLite: file is not a database",
    ],
    ["io: Connection refused (os error 111)", "", "io: Connection refused (os error 111)"],
    ["", "The backup could not be restored.", "The backup could not be restored."],
  ])("the failure %s", (message, fallback, shown) => {
    expect(failureText(new CommandError({ kind: "internal", message }), fallback)).toBe(shown);
  });

  test("the same sentence under another code is the engine's", () => {
    expect(failureText(refused("FORBIDDEN", "no open register session"))).toBe("no open register session");
  });
});
