import { describe, expect, it } from "vitest";
import type { ExternalOrderView } from "@/native/bindings.gen";
import {
  historyReadSince,
  historyRows,
  isScheduled,
  laneOf,
  lanesOf,
  matchesSearch,
  readHistoryRows,
} from "./board-rules";
import { kitchenDone, newlyPending, restartsEngine } from "./watcher-rules";

const row = (changes: Partial<ExternalOrderView>): ExternalOrderView =>
  ({
    id: "o1",
    platform: "wolt",
    status: "pending",
    lastSyncedState: null,
    deliveredBy: null,
    displayCode: "W1",
    customerName: "Mia",
    localOrderNumber: null,
    scheduledFor: null,
    prepLeadMinutes: null,
    receivedAt: "2026-03-14T12:00:00.000Z",
    updatedAt: "2026-03-14T12:00:00.000Z",
    stateHistory: [],
    ...changes,
  }) as ExternalOrderView;

describe("the board's lanes", () => {
  it.each<[string, Partial<ExternalOrderView>, string | undefined]>([
    ["pending", {}, "new"],
    ["accepted", { status: "accepted" }, "inProgress"],
    ["told in preparation", { status: "accepted", lastSyncedState: "in_preparation" }, "inProgress"],
    ["ready", { status: "accepted", lastSyncedState: "ready" }, "ready"],
    [
      "out with our driver",
      { status: "accepted", lastSyncedState: "picked_up", deliveredBy: "venue" },
      "ready",
    ],
    ["picked up by the courier", { status: "accepted", lastSyncedState: "picked_up" }, undefined],
    ["completed", { status: "accepted", lastSyncedState: "completed" }, undefined],
    ["rejected", { status: "rejected" }, undefined],
  ])("a row %s", (_, changes, lane) => {
    expect(laneOf(row(changes))).toBe(lane);
  });

  it("holds a pre-order in the scheduled lane until its kitchen starts", () => {
    const scheduled = row({
      status: "accepted",
      scheduledFor: "2026-03-14T19:00:00.000Z",
      prepLeadMinutes: 25,
    });
    expect(isScheduled(scheduled, 15, Date.parse("2026-03-14T18:34:00Z"))).toBe(true);
    expect(isScheduled(scheduled, 15, Date.parse("2026-03-14T18:35:00Z"))).toBe(false);
    expect(isScheduled({ ...scheduled, lastSyncedState: "ready" }, 15, 0)).toBe(false);
  });

  it("filters by search and platform, counting only what is on the board", () => {
    const rows = [
      row({ id: "a", displayCode: "W1" }),
      row({ id: "b", platform: "bolt", displayCode: "B2", customerName: "Ott" }),
      row({ id: "c", status: "rejected" }),
    ];
    const lanes = lanesOf(rows, { search: " ott ", platform: undefined }, 15, 0);
    expect([lanes.shown, lanes.total, lanes.new.map((r) => r.id)]).toEqual([1, 2, ["b"]]);
    expect(lanesOf(rows, { search: "", platform: "wolt" }, 15, 0).new.map((r) => r.id)).toEqual(["a"]);
    expect(matchesSearch(row({ localOrderNumber: "42" }), "42")).toBe(true);
  });
});

describe("the history", () => {
  const now = Date.parse("2026-03-14T12:00:00Z");
  const done = (id: string, at: string, changes: Partial<ExternalOrderView> = {}) =>
    row({
      id,
      status: "accepted",
      lastSyncedState: "completed",
      stateHistory: [{ state: "completed", at }],
      ...changes,
    });

  it("lists finished orders newest first, by when they ended, within the period", () => {
    const rows = [
      done("old", "2026-03-12T12:00:00Z"),
      done("new", "2026-03-14T11:00:00Z"),
      row({ id: "gone", status: "cancelled", updatedAt: "2026-03-14T10:00:00Z" }),
      row({ id: "open" }),
    ];
    const ids = (period: "day" | "week") =>
      historyRows(rows, { search: "", period }, now).map((entry) => [entry.row.id, entry.state]);
    expect(ids("day")).toEqual([
      ["new", "completed"],
      ["gone", "cancelled"],
    ]);
    expect(ids("week")).toHaveLength(3);
    expect(historyRows(rows, { search: "", period: "all", state: "cancelled" }, now)).toHaveLength(1);
  });

  it("reads from the hour before the period's start, which keeps every order that ended in it", () => {
    expect(historyReadSince("day", now + 59 * 60_000)).toBe("2026-03-13T12:00:00.000Z");
    expect(historyReadSince("week", now)).toBe("2026-03-07T12:00:00.000Z");
    expect(historyReadSince("all", now)).toBeUndefined();
    // An order that ended as the day began, and was last changed then: read, and shown.
    const edge = done("edge", "2026-03-13T12:00:00.000Z", { updatedAt: "2026-03-13T12:00:00.000Z" });
    expect(historyRows([edge], { search: "", period: "day" }, now).map((entry) => entry.row.id)).toEqual([
      "edge",
    ]);
  });

  it("holds back, while more pages remain, an order that ended before the last change read", () => {
    const all = { search: "", period: "all" } as const;
    // Read by their last change: "late" changed last but ended first, "a" changed again and is read twice.
    const first = [
      done("late", "2026-03-10T09:00:00Z", { updatedAt: "2026-03-14T11:30:00Z" }),
      done("a", "2026-03-14T11:00:00Z", { updatedAt: "2026-03-14T11:00:00Z" }),
      done("b", "2026-03-14T10:00:00Z", { updatedAt: "2026-03-14T10:00:00Z" }),
    ];
    const second = [
      done("a", "2026-03-13T09:00:00Z", { updatedAt: "2026-03-13T09:00:00Z" }),
      done("c", "2026-03-12T09:00:00Z", { updatedAt: "2026-03-12T09:00:00Z" }),
    ];
    const ids = (pages: ExternalOrderView[][], more: boolean) =>
      readHistoryRows(pages, more, all, now).map((entry) => `${entry.row.id} ${entry.at.slice(0, 10)}`);
    expect(ids([first], true)).toEqual(["a 2026-03-14", "b 2026-03-14"]);
    expect(ids([first, second], false)).toEqual([
      "a 2026-03-14",
      "b 2026-03-14",
      "c 2026-03-12",
      "late 2026-03-10",
    ]);
  });
});

describe("the watcher", () => {
  it("restarts the engine for its own settings, or when it cannot tell", () => {
    expect(restartsEngine(["intake.venueMap"])).toBe(true);
    expect(restartsEngine(undefined)).toBe(true);
    expect(restartsEngine([])).toBe(true);
    expect(restartsEngine(["venue.name", "intake.chimes"])).toBe(false);
  });

  it("greets only orders that arrive after the first list", () => {
    const first = [row({ id: "a" })];
    expect(newlyPending(undefined, first)).toEqual([]);
    expect(
      newlyPending(new Set(["a"]), [...first, row({ id: "b" }), row({ id: "c", status: "accepted" })]).map(
        (r) => r.id,
      ),
    ).toEqual(["b"]);
  });

  it("calls the kitchen done once every ticket of the order is ready or served", () => {
    const tickets = [
      { orderId: "L1", status: "ready" as const },
      { orderId: "L1", status: "served" as const },
      { orderId: "L2", status: "new" as const },
    ];
    expect(kitchenDone(tickets, "L1")).toBe(true);
    expect(kitchenDone(tickets, "L2")).toBe(false);
    expect(kitchenDone(tickets, "L3")).toBe(false);
  });
});
