import { describe, expect, it } from "vitest";
import type { CatalogItem } from "@/domain/catalog/types";
import { CommandError } from "@/native/answer";
import type { Event, RefusalReason, SubmitOutcome } from "@/native/bindings.gen";
import { type ConfirmInput, type ConfirmPorts, confirmOrder } from "./confirm";
import { isKioskOpen, nextKioskOpening, sellingOf } from "./hours";

const ITEMS: Record<string, CatalogItem> = {
  latte: { id: "latte", name: { en: "Latte" }, priceMinor: 360 },
  bun: { id: "bun", name: { en: "Bun" }, priceMinor: 340 },
  cup: { id: "cup", name: { en: "Cup" }, priceMinor: 20, packagingClass: "cup" },
};

const opened = (orderNumber: number, priceListId: string | null = null): SubmitOutcome => ({
  events: [
    {
      type: "order.opened",
      orderId: "o1",
      payload: {
        orderNumber,
        priceListId,
        orderType: "take_away",
        channel: "takeaway",
        openedByStaffId: "kiosk",
      },
    } as unknown as Event,
  ],
  duplicate: false,
  bufferedLocalOrderId: null,
});

const refusal = (reason: RefusalReason | null, code = "FORBIDDEN") =>
  new CommandError({
    kind: "rejected",
    rejection: { code, message: "no", permission: null, reason } as never,
  });

/** Answers each command in turn from `answers`, and keeps what was sent. */
function standIn(answers: Record<string, (payload: never) => SubmitOutcome | Error>) {
  const sent: [string, unknown][] = [];
  const ports: ConfirmPorts = {
    submit: async (type, payload) => {
      sent.push([type, payload]);
      const answer = answers[type]?.(payload as never) ?? opened(0);
      if (answer instanceof Error) throw answer;
      return answer;
    },
    discardOffline: async (id) => {
      sent.push(["discard", id]);
    },
  };
  return { ports, sent };
}

const input = (more: Partial<ConfirmInput> = {}): ConfirmInput => ({
  basket: [
    { key: "a", brand: "house", itemId: "latte", selection: {}, qty: 2 },
    { key: "b", brand: "house", itemId: "bun", selection: {}, qty: 1 },
  ],
  orderKind: "take_away",
  find: (_brand, id) => ITEMS[id],
  packaging: [],
  sendAtConfirm: false,
  priceList: (id) => (id === "happy" ? { id, name: "Happy", prices: { latte: 300 } } : undefined),
  ...more,
});

describe("confirming a kiosk order", () => {
  it("opens the order without a table or name, adds the lines at the price list's prices, then packaging and send", async () => {
    const { ports, sent } = standIn({
      "order.open": () => opened(42, "happy"),
      "item.add": (payload: { catalogItemId: string }) =>
        payload.catalogItemId === "cup" ? refusal(null) : opened(0),
    });
    const packaging = [{ brand: "house", item: ITEMS.cup as CatalogItem, qty: 3 }];
    const result = await confirmOrder(input({ packaging, sendAtConfirm: true }), ports);
    expect(result).toEqual({ kind: "placed", orderId: "o1", orderNumber: 42, lines: 2 });
    expect(sent).toEqual([
      ["order.open", { orderType: "take_away", channel: "takeaway", brand: "house" }],
      [
        "item.add",
        expect.objectContaining({ catalogItemId: "latte", qty: 2, unitPriceMinor: 300, modifiers: [] }),
      ],
      ["item.add", expect.objectContaining({ catalogItemId: "bun", qty: 1, unitPriceMinor: 340 })],
      ["item.add", expect.objectContaining({ catalogItemId: "cup", qty: 3, unitPriceMinor: 20 })],
      ["order.send", { orderId: "o1" }],
    ]);
  });

  it("voids an order whose second item left the catalog, and says it could not place it", async () => {
    const { ports, sent } = standIn({ "order.open": () => opened(7) });
    const find: ConfirmInput["find"] = (_brand, id) => (id === "bun" ? undefined : ITEMS[id]);
    expect(await confirmOrder(input({ find }), ports)).toEqual({ kind: "refused", cause: "failed" });
    expect(sent.map(([type]) => type)).toEqual(["order.open", "item.add", "order.void"]);
    expect(sent[2]?.[1]).toEqual({ orderId: "o1", reason: "kiosk_abandoned" });
  });

  it.each([
    [refusal("kiosk_unpaid_cap", "ILLEGAL_STATE"), { kind: "refused", cause: "cap" }],
    [refusal("kiosk_paused"), { kind: "counter" }],
    [refusal("kiosk_closed"), { kind: "counter" }],
    [refusal(null, "UNAUTHENTICATED"), { kind: "counter" }],
    [refusal(null, "INVARIANT"), { kind: "refused", cause: "failed" }],
    [new Error("master unreachable"), { kind: "counter" }],
  ])("shows a refused open as the guest's screen: %s", async (error, screen) => {
    const { ports } = standIn({ "order.open": () => error });
    expect(await confirmOrder(input(), ports)).toEqual(screen);
  });

  it("discards an order that was buffered instead of reaching the master, and sends the guest to the counter", async () => {
    const buffered = { ...opened(1), events: [], bufferedLocalOrderId: "local-1" };
    const { ports, sent } = standIn({ "order.open": () => buffered });
    expect(await confirmOrder(input(), ports)).toEqual({ kind: "counter" });
    expect(sent.at(-1)).toEqual(["discard", "local-1"]);
  });
});

describe("the kiosk's hours", () => {
  const hours = [
    { day: 0, openMinute: 600, closeMinute: 900 },
    { day: 4, openMinute: 1320, closeMinute: 120 },
  ];

  it("reads a row that runs past midnight as its own day's evening and early hours", () => {
    expect(isKioskOpen([], { weekday: 3, minute: 0 })).toBe(true);
    expect(isKioskOpen(hours, { weekday: 0, minute: 600 })).toBe(true);
    expect(isKioskOpen(hours, { weekday: 0, minute: 900 })).toBe(false);
    expect(isKioskOpen(hours, { weekday: 4, minute: 60 })).toBe(true);
    expect(isKioskOpen(hours, { weekday: 5, minute: 60 })).toBe(false);
  });

  it("finds the next opening later today, tomorrow or in days", () => {
    expect(nextKioskOpening(hours, { weekday: 0, minute: 300 })).toEqual({ dayOffset: 0, time: "10:00" });
    expect(nextKioskOpening(hours, { weekday: 6, minute: 1000 })).toEqual({ dayOffset: 1, time: "10:00" });
    expect(nextKioskOpening(hours, { weekday: 1, minute: 0 })).toEqual({ dayOffset: 3, time: "00:00" });
  });

  it("says when an item outside its selling hours sells again today", () => {
    const lunch = { ...ITEMS.bun, sellingHours: [{ day: 0, open: "12:00", close: "15:00" }] } as CatalogItem;
    expect(sellingOf(lunch, { weekday: 0, minute: 600 })).toEqual({ state: "later", time: "12:00" });
    expect(sellingOf(lunch, { weekday: 0, minute: 800 })).toEqual({ state: "available" });
    expect(sellingOf(lunch, { weekday: 0, minute: 1000 })).toEqual({ state: "not-now" });
    expect(sellingOf({ ...lunch, inStock: false }, { weekday: 0, minute: 800 })).toEqual({
      state: "sold-out",
    });
  });
});
