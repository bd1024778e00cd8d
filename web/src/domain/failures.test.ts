import { expect, test } from "vitest";
import type { Rejection } from "@/native/bindings.gen";
import { rejectionDetail } from "./failures";

test.each<[Partial<Rejection>, string | undefined]>([
  [{ message: "this account may not order.void", permission: "order.void" }, undefined],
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
