import { describe, expect, it } from "vitest";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { isScheduled, laneOf, lanesOf, matchesSearch } from "./board-rules";
import { row } from "./external-order.fixture";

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
