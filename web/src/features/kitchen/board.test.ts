import { describe, expect, it } from "vitest";
import { answerDeadline, readAcceptWindow } from "@/domain/external-order/intake-config";
import { DEFAULT_AGE_THRESHOLDS } from "@/domain/stations";
import type { ExternalOrderView, KdsTicketItemView, KdsTicketView } from "@/native/bindings.gen";
import {
  ageMinutes,
  ageText,
  ageTone,
  cardBump,
  cardsOf,
  remainingItems,
  undoUntilMs,
  voidedTickets,
} from "./board";
import { cardPlace, supportsAlmostReady } from "./describe";
import { dueReminder, timeLeft } from "./external-order-rules";
import { markSeen, readSeen, SEEN_KEY } from "./seen";
import { readDefaultLead } from "./settings";

const NOW = Date.parse("2026-12-28T18:00:00Z");
const minutesAgo = (minutes: number) => new Date(NOW - minutes * 60_000).toISOString();
const LEAD = 15;

function dish(orderItemId: string, kitchenState: string, more: Partial<KdsTicketItemView> = {}) {
  return { orderItemId, name: orderItemId, qty: 1, measure: null, status: "fired", kitchenState, ...more };
}

function ticket(id: string, items: object[], more: Partial<KdsTicketView> = {}) {
  return {
    id,
    orderId: `order-${id}`,
    firedAt: minutesAgo(1),
    scheduledFor: null,
    prepLeadMinutes: null,
    items,
    ...more,
  } as KdsTicketView;
}

const lanesOf = (tickets: KdsTicketView[], nowMs = NOW) =>
  cardsOf(tickets, nowMs, LEAD).map((card) => [
    card.ticket.id,
    card.lane,
    card.dishes.map((each) => each.orderItemId),
    card.whole,
  ]);

describe("a ticket on the board", () => {
  it("shows as one card for each lane its dishes are in, none of them whole", () => {
    const mixed = ticket("t", [dish("a", "new"), dish("b", "in_progress"), dish("c", "ready")]);
    expect(lanesOf([mixed])).toEqual([
      ["t", "new", ["a"], false],
      ["t", "in_progress", ["b"], false],
      ["t", "ready", ["c"], false],
    ]);
    const [newCard] = cardsOf([mixed], NOW, LEAD);
    expect(newCard && cardBump(newCard)).toEqual({ ticketId: "t", to: "in_progress", orderItemIds: ["a"] });
  });

  it("moves as a whole when one card holds all its live dishes, and keeps its voided dishes on its first card", () => {
    const partly = ticket("t", [
      dish("gone", "new", { status: "voided" }),
      dish("a", "in_progress"),
      dish("b", "in_progress"),
    ]);
    expect(lanesOf([partly])).toEqual([["t", "in_progress", ["gone", "a", "b"], true]]);
    const [card] = cardsOf([partly], NOW, LEAD);
    expect(card && cardBump(card)).toEqual({ ticketId: "t", to: "ready" });
  });

  it("leaves the board for the cancelled when every dish is voided", () => {
    const called = ticket("t", [dish("a", "new", { status: "voided" })]);
    expect(lanesOf([called])).toEqual([]);
    expect(voidedTickets([called, ticket("u", [dish("b", "new")])])).toEqual([called]);
  });

  it("is scheduled until its start time, then new, and ages from that start", () => {
    // Wanted at 19:00 with a 30-minute lead: it starts at 18:30.
    const preorder = ticket("p", [dish("a", "new"), dish("b", "ready")], {
      scheduledFor: "2026-12-28T19:00:00Z",
      prepLeadMinutes: 30,
      firedAt: minutesAgo(120),
    });
    const before = Date.parse("2026-12-28T18:29:00Z");
    const after = Date.parse("2026-12-28T18:42:30Z");
    expect(lanesOf([preorder], before).map(([, lane]) => lane)).toEqual(["scheduled", "ready"]);
    expect(lanesOf([preorder], after).map(([, lane]) => lane)).toEqual(["new", "ready"]);
    const [scheduled, ready] = cardsOf([preorder], before, LEAD);
    expect(scheduled && ageMinutes(scheduled, before, LEAD)).toBe(0);
    expect(ready && ageMinutes(ready, before, LEAD)).toBe(0);
    const [started] = cardsOf([preorder], after, LEAD);
    expect(started && ageMinutes(started, after, LEAD)).toBe(12);
  });

  it("takes the venue's lead for a pre-order that has none of its own", () => {
    const preorder = ticket("p", [dish("a", "new")], { scheduledFor: "2026-12-28T18:20:00Z" });
    expect(lanesOf([preorder], Date.parse("2026-12-28T18:04:00Z"))[0]?.[1]).toBe("scheduled");
    expect(lanesOf([preorder], Date.parse("2026-12-28T18:05:00Z"))[0]?.[1]).toBe("new");
  });
});

describe("an undo", () => {
  const stamps = { startedAt: minutesAgo(2), readyAt: "2026-12-28T17:59:50Z", servedAt: null };
  it.each([
    ["a dish in progress, from when it started", "in_progress", Date.parse(minutesAgo(2)) + 10_000],
    ["a dish on the pass, from when it was ready", "ready", Date.parse("2026-12-28T18:00:00Z")],
    ["what was never bumped, never", "new", undefined],
    ["a state without its stamp, never", "served", undefined],
  ] as const)("is timed for %s", (_, state, until) => {
    expect(undoUntilMs(stamps, state, 10)).toBe(until);
  });
});

describe("a card's age", () => {
  it.each<[number, "ok" | "warn" | "danger"]>([
    [7, "ok"],
    [8, "warn"],
    [14, "warn"],
    [15, "danger"],
  ])("at %i minutes with the default thresholds is %s", (minutes, tone) => {
    const [card] = cardsOf([ticket("t", [dish("a", "new")], { firedAt: minutesAgo(minutes) })], NOW, LEAD);
    const age = card ? ageMinutes(card, NOW, LEAD) : -1;
    expect([age, ageTone(age, DEFAULT_AGE_THRESHOLDS)]).toEqual([minutes, tone]);
  });

  it.each<[number, string, object]>([
    [0, "age", { count: 0 }],
    [59, "age", { count: 59 }],
    [60, "age_hours", { hours: 1 }],
    [125, "age_hours_minutes", { hours: 2, mins: 5 }],
    [1439, "age_hours_minutes", { hours: 23, mins: 59 }],
    [2880, "age_days", { days: 2 }],
  ])("of %i minutes reads as %s", (minutes, key, values) => {
    expect(ageText(minutes)).toEqual([key, values]);
  });
});

it("counts what is still to come of an order over all its tickets, a weighed dish once", () => {
  const grill = ticket("g", [
    dish("steak", "ready"),
    dish("fries", "in_progress", { qty: 2 }),
    dish("fish", "new", { measure: "kg", qty: 1 }),
  ]);
  const bar = ticket("b", [
    dish("beer", "new", { qty: 3 }),
    dish("wine", "new", { qty: 2, status: "voided" }),
  ]);
  const elsewhere = ticket("x", [dish("soup", "new", { qty: 4 })], { orderId: "other" });
  bar.orderId = grill.orderId;
  expect(remainingItems([grill, bar, elsewhere], grill.orderId)).toBe(6);
});

describe("a platform's card", () => {
  it.each<[string, string, string]>([
    ["bolt", "Bolt Food · Mia", "Mia"],
    ["ubereats", "uber eats: Ott", "Ott"],
    ["direct", "direct Mia", "Mia"],
    ["wolt", "Wolt", "Wolt"],
  ])("of %s shows the tab %j as %j, without the platform's name", (platform, tabName, place) => {
    expect(cardPlace(ticket("t", [], { tableId: null, tabName, platform, orderType: "delivery" }))).toBe(
      place,
    );
  });

  it("offers the minute's warning only where the platform passes it on", () => {
    expect([null, "deliveroo", "wolt", "foodly"].map(supportsAlmostReady)).toEqual([
      false,
      true,
      false,
      false,
    ]);
  });
});

describe("the venue's kitchen settings", () => {
  it.each<[string | undefined, number]>([
    [undefined, 15],
    ['{"prepTimeMinutes":20}', 20],
    ['{"prepTimeMinutes":0}', 15],
    ['{"prepTimeMinutes":12.5}', 15],
  ])("read the default lead of %j as %i", (text, minutes) => {
    expect(readDefaultLead(text)).toBe(minutes);
  });
});

describe("the acknowledged cancellations", () => {
  const memory = () => {
    const stored = new Map<string, string>();
    return { getItem: (key: string) => stored.get(key) ?? null, setItem: stored.set.bind(stored) };
  };

  it("keep the newest 300, and read as none when unreadable", () => {
    const storage = memory();
    for (let number = 1; number <= 301; number++) markSeen(`t${number}`, storage);
    const seen = readSeen(storage);
    expect([seen.length, seen[0], seen.at(-1)]).toEqual([300, "t2", "t301"]);

    storage.setItem(SEEN_KEY, "{broken");
    expect(readSeen(storage)).toEqual([]);
    expect(markSeen("again", storage)).toEqual(["again"]);
  });
});

describe("platform orders waiting for an answer", () => {
  const order = (more: Partial<ExternalOrderView>) =>
    ({
      status: "pending",
      platform: "glovo",
      receivedAt: "2026-12-28T12:00:00.000Z",
      acceptDeadline: null,
      ...more,
    }) as ExternalOrderView;

  it("count down to the platform's deadline, else to the venue's window for that platform", () => {
    const window = readAcceptWindow("abc", '{"wolt":"3.6","bolt":-1,"glovo":0}');
    expect(window).toEqual({ defaultMinutes: 8, byPlatform: { wolt: 4, glovo: 0 } });
    expect(answerDeadline(order({ acceptDeadline: "2026-12-28T12:05:00Z" }), window)).toEqual({
      at: "2026-12-28T12:05:00Z",
      source: "platform",
    });
    expect(answerDeadline(order({ platform: "wolt" }), window)).toEqual({
      at: "2026-12-28T12:04:00.000Z",
      source: "venue",
    });
    expect(answerDeadline(order({ platform: "bolt" }), window)?.at).toBe("2026-12-28T12:08:00.000Z");
    expect(answerDeadline(order({}), window)).toBeUndefined();
    expect(timeLeft({ at: "1970-01-01T00:02:05.400Z", source: "venue" }, 0)).toBe("2:06");
  });

  it("remind every 20 seconds, and every 10 once a deadline has passed", () => {
    const window = readAcceptWindow("3", undefined);
    const waiting = [order({ platform: "wolt" })];
    const at = (time: string) => Date.parse(`2026-12-28T${time}Z`);
    expect(dueReminder(waiting, window, at("12:01:19"), at("12:01:00"))).toBeUndefined();
    expect(dueReminder(waiting, window, at("12:01:20"), at("12:01:00"))).toBe("pendingReminder");
    expect(dueReminder(waiting, window, at("12:03:09"), at("12:03:00"))).toBeUndefined();
    expect(dueReminder(waiting, window, at("12:03:10"), at("12:03:00"))).toBe("overdueReminder");
    expect(dueReminder([], window, at("12:09:00"), at("12:00:00"))).toBeUndefined();
  });
});
