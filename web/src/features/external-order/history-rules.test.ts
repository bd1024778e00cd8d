import { describe, expect, it } from "vitest";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { row } from "./external-order.fixture";
import { historyReadSince, historyRows, readHistoryRows } from "./history-rules";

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
