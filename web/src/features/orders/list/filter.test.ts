import { expect, it } from "vitest";
import type { OrderListRow } from "@/native/bindings.gen";
import { type OrderFilter, passesFilter } from "./filter";

const today: OrderFilter = { period: "today", text: "", openOnly: false };
const order = {
  id: "0b9e4f2a-5c1d-4e8b-9a7f-3d2c1b0a9e8f",
  orderNumber: 347,
  orderNumberSuffix: null,
  receiptSeries: "A",
  receiptNumber: 1042,
  tableId: "T7",
  tabName: null,
  status: "closed",
} as OrderListRow;

it("finds an order of today by what its paper says", () => {
  const found = (text: string) => passesFilter(order, { ...today, text });
  expect(["#347", "a1042", " A104 ", "1042", "t7"].map(found)).toEqual([true, true, true, true, true]);
  expect(["a-1042", "348"].map(found)).toEqual([false, false]);
});
