import { describe, expect, it } from "vitest";
import type { Station } from "@/domain/stations";
import type { KdsTicketFlagView, KdsTicketItemView, KdsTicketView } from "@/native/bindings.gen";
import { calledFrom, callsTitle, dishesOf, raisedCalls, reasonText } from "./calls";

const STATIONS: Station[] = [
  { id: "grill", name: "  Grill ", output: "screen" },
  { id: "bar", name: " ", output: "screen" },
];

function ticket(station: string, flags: Partial<KdsTicketFlagView>[], more: Partial<KdsTicketView> = {}) {
  return {
    station,
    orderNumber: 42,
    tableId: null,
    tabName: "Ana",
    items: [{ orderItemId: "a", name: "Steak" } as KdsTicketItemView, { orderItemId: "b", name: "Fries" }],
    flags: flags.map((flag) => ({ reason: "delay", raisedAt: "2026-12-28T12:00:00Z", ...flag })),
    ...more,
  } as KdsTicketView;
}

describe("the kitchen's calls", () => {
  it("come oldest first, whichever ticket raised them", () => {
    const calls = raisedCalls([
      ticket("grill", [{ id: "late", raisedAt: "2026-12-28T12:05:00Z" }]),
      ticket("bar", [
        { id: "early", raisedAt: "2026-12-28T12:01:00Z" },
        { id: "mid", raisedAt: "2026-12-28T12:03:00Z" },
      ]),
      ticket("grill", []),
    ]);
    expect(calls.map(({ flag }) => flag.id)).toEqual(["early", "mid", "late"]);
  });

  it.each<[string, KdsTicketView[], string]>([
    ["one call", [ticket("grill", [{ id: "1" }])], "Grill needs you"],
    [
      "two from one station",
      [ticket("grill", [{ id: "1" }]), ticket("grill", [{ id: "2" }])],
      "2 calls from Grill",
    ],
    [
      "calls from two stations",
      [ticket("grill", [{ id: "1" }]), ticket("bar", [{ id: "2" }])],
      "2 calls waiting",
    ],
    ["a station without a name", [ticket("bar", [{ id: "1" }])], "bar needs you"],
    ["a station that is gone", [ticket("pizza", [{ id: "1" }])], "pizza needs you"],
  ])("with %s are titled %j", (_, tickets, title) => {
    expect(callsTitle(raisedCalls(tickets), STATIONS)).toBe(title);
  });

  it.each<[string, Partial<KdsTicketFlagView>, Partial<KdsTicketView>, string, string, string[]]>([
    ["a whole tab", { reason: "delay" }, {}, "This will be late", "#42 · Ana", []],
    [
      "two dishes at a table",
      { reason: "out_of_stock", orderItemIds: ["b", "a"] },
      { tableId: "7" },
      "We're out of it",
      "#42 · Table 7",
      ["Steak", "Fries"],
    ],
    ["the station, by name", { reason: "come_here" }, { orderNumber: null }, "Come to the Grill", "Ana", []],
    ["a reason this screen does not know", { reason: "fire_drill" }, {}, "fire_drill", "#42 · Ana", []],
  ])("say of %s what, where and about which dishes", (_, flag, more, reason, where, dishes) => {
    const [call] = raisedCalls([ticket("grill", [{ id: "1", ...flag }], more)]);
    if (!call) throw new Error("no call");
    expect([reasonText(call, STATIONS), calledFrom(call), dishesOf(call)]).toEqual([reason, where, dishes]);
  });
});
