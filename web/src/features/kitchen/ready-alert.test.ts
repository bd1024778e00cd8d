import { describe, expect, it } from "vitest";
import type { Event, OrderItemView, OrderView } from "@/native/bindings.gen";
import { readyAlertText, readyDish } from "./ready-alert";

const event = (type: string, payload: object) => ({ type, payload, orderId: "o1" }) as Event;

describe("a bump", () => {
  it.each<[string, string, object, string | null | undefined]>([
    ["one dish to ready", "ticket.item_bumped", { to: "ready", orderItemId: "a" }, "a"],
    ["one dish to cooking", "ticket.item_bumped", { to: "in_progress", orderItemId: "a" }, undefined],
    ["a card of one dish", "ticket.bumped", { to: "ready", orderItemIds: ["a"] }, "a"],
    ["a card of two", "ticket.bumped", { to: "ready", orderItemIds: ["a", "b"] }, null],
    ["a whole ticket", "ticket.bumped", { to: "ready" }, null],
    ["a whole ticket served", "ticket.bumped", { to: "served" }, undefined],
    ["not a bump", "ticket.flagged", { to: "ready" }, undefined],
  ])("of %s names %j", (_, type, payload, expected) => {
    expect(readyDish(event(type, payload))).toBe(expected);
  });
});

describe("the ready alert", () => {
  const order = {
    servedByStaffId: "will",
    orderNumber: 42,
    tableId: "7",
    tabName: null,
    items: [{ id: "a", name: "Espresso" } as OrderItemView],
  } as OrderView;

  it.each<[string, Partial<OrderView>, string | null, string | undefined]>([
    ["a dish at a table", {}, "a", "Espresso is ready — Order 42 · Table 7"],
    ["the whole order", {}, null, "Order 42 · Table 7 — order ready to serve"],
    ["a dish no longer on the order", {}, "gone", "Order 42 · Table 7 — order ready to serve"],
    ["a tab", { tableId: null, tabName: "Ana" }, null, "Order 42 · Ana — order ready to serve"],
    [
      "an order without a number",
      { orderNumber: null, tableId: null, tabName: "Ana" },
      "a",
      "Espresso is ready — Ana",
    ],
    ["someone else's order", { servedByStaffId: "chloe" }, "a", undefined],
  ])("for %s says %j", (_, changes, dishId, expected) => {
    expect(readyAlertText({ ...order, ...changes }, dishId, "will")).toBe(expected);
  });
});
