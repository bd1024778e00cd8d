import { describe, expect, it } from "vitest";
import type { KdsTicketView, OrderListRow } from "@/native/bindings.gen";
import { pickupEntries } from "./board";

const NOON = Date.parse("2026-05-04T12:00:00Z");
const minutes = (count: number) => new Date(NOON + count * 60_000).toISOString();

function ticket(orderId: string, fields: Partial<KdsTicketView> = {}): KdsTicketView {
  return {
    id: `${orderId}-${fields.station ?? "kitchen"}`,
    orderId,
    station: "kitchen",
    status: "new",
    firedAt: minutes(0),
    readyAt: null,
    orderType: "take_away",
    source: "pos",
    orderNumber: Number(orderId.replace(/\D/g, "")),
    items: [{ status: "fired" }],
    ...fields,
  } as KdsTicketView;
}

const order = (id: string, fields: Partial<OrderListRow> = {}) =>
  ({ id, status: "open", closedAt: null, ...fields }) as OrderListRow;

const board = (tickets: KdsTicketView[], orders: OrderListRow[] = [], nowMs = NOON + 60_000) =>
  pickupEntries(tickets, orders, { nowMs, readyExpiryMinutes: 30 }).map(
    ({ orderNumber, state }) => `${orderNumber} ${state}`,
  );

describe("the pickup board", () => {
  it("calls an order ready only once every ticket of it is ready", () => {
    const readyAt = minutes(1);
    const bar = { station: "bar" };
    expect(
      board([ticket("o7", { status: "ready", readyAt }), ticket("o7", { ...bar, status: "in_progress" })]),
    ).toEqual(["7 preparing"]);
    expect(
      board([ticket("o7", { status: "ready", readyAt }), ticket("o7", { ...bar, status: "ready", readyAt })]),
    ).toEqual(["7 ready"]);
  });

  it("shows only the till's numbered take-away orders, and none that was cancelled", () => {
    const tickets = [
      ticket("o1", { orderType: "dine_in" }),
      ticket("o2", { orderType: "delivery" }),
      ticket("o3", { source: "platform" }),
      ticket("o4", { orderNumber: null }),
      ticket("o5", { items: [{ status: "voided" }] as KdsTicketView["items"] }),
      ticket("o6"),
      ticket("o8"),
    ];
    expect(board(tickets, [order("o6", { status: "voided" }), order("o8")])).toEqual(["8 preparing"]);
  });

  it("puts the numbers in the order in which they were first fired", () => {
    const tickets = [
      ticket("o3", { firedAt: minutes(-2) }),
      ticket("o9", { firedAt: minutes(-5) }),
      ticket("o3", { station: "bar", firedAt: minutes(-9) }),
    ];
    expect(board(tickets)).toEqual(["3 preparing", "9 preparing"]);
  });

  it.each<[string, Partial<OrderListRow>, number, boolean]>([
    ["open and within the expiry", {}, 30, true],
    ["open past the expiry", {}, 31, false],
    ["closed after it turned ready (collected)", { status: "closed", closedAt: minutes(3) }, 5, false],
    ["closed the moment it turned ready", { status: "closed", closedAt: minutes(2) }, 5, false],
    ["paid before it turned ready", { status: "closed", closedAt: minutes(1) }, 5, true],
  ])("a ready order that is %s stays on the board: %s", (_, row, minutesLater, stays) => {
    const tickets = [ticket("o4", { status: "ready", firedAt: minutes(-10), readyAt: minutes(2) })];
    const now = NOON + (2 + minutesLater) * 60_000;
    expect(board(tickets, [order("o4", row)], now)).toEqual(stays ? ["4 ready"] : []);
  });

  it("counts a ready ticket without a ready time from when it was fired", () => {
    const tickets = [ticket("o5", { status: "ready", firedAt: minutes(0), readyAt: null })];
    expect(board(tickets, [], NOON + 29 * 60_000)).toEqual(["5 ready"]);
    expect(board(tickets, [], NOON + 31 * 60_000)).toEqual([]);
  });
});
