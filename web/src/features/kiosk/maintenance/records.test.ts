import { beforeEach, describe, expect, it } from "vitest";
import {
  type Delivery,
  flushPendingMaintenance,
  type MaintenanceRecord,
  PENDING_KEY,
  readPending,
  recordMaintenance,
  writePending,
} from "./records";

const record = (n: number): MaintenanceRecord => ({
  commandId: `c${n}`,
  action: "back_to_ordering",
  occurredAt: `2026-01-01T10:00:${String(n % 60).padStart(2, "0")}Z`,
});

beforeEach(() => localStorage.clear());

describe("maintenance records that wait on the kiosk", () => {
  it("keeps an undelivered record, drops a refused one, and only the last 50", async () => {
    expect(await recordMaintenance("restarted_device", async () => "undelivered")).toBe("undelivered");
    expect(await recordMaintenance("unlocked", async () => "refused")).toBe("refused");
    expect(readPending().map(({ action }) => action)).toEqual(["restarted_device"]);

    writePending(Array.from({ length: 60 }, (_, n) => record(n)));
    expect(readPending().map(({ commandId }) => commandId)).toEqual(
      Array.from({ length: 50 }, (_, n) => `c${n + 10}`),
    );
    writePending([]);
    expect(localStorage.getItem(PENDING_KEY)).toBeNull();
  });

  it("reads what is not a list of whole records as none, keeping the whole ones", () => {
    localStorage.setItem(PENDING_KEY, "{not json");
    expect(readPending()).toEqual([]);
    localStorage.setItem(
      PENDING_KEY,
      JSON.stringify([
        record(1),
        { commandId: 2, action: "unlocked", occurredAt: "x" },
        { ...record(3), action: "danced" },
      ]),
    );
    expect(readPending()).toEqual([record(1)]);
  });

  it("sends the waiting records in order, and stops at the first that does not arrive, keeping it and the rest", async () => {
    writePending([record(1), record(2), record(3)]);
    const answers: Record<string, Delivery> = { c1: "taken", c2: "undelivered", c3: "taken" };
    const sent: string[] = [];
    await flushPendingMaintenance(async ({ commandId }) => {
      sent.push(commandId);
      return answers[commandId] ?? "taken";
    });
    expect(sent).toEqual(["c1", "c2"]);
    expect(readPending().map(({ commandId }) => commandId)).toEqual(["c2", "c3"]);

    await flushPendingMaintenance(async () => "refused");
    expect(readPending()).toEqual([]);
  });

  it.each<[string, Delivery]>([
    ["all of them arrive", "taken"],
    ["none arrives", "undelivered"],
  ])("keeps a record made during a flush of a full list when %s", async (_, answer) => {
    writePending(Array.from({ length: 50 }, (_, n) => record(n)));
    await flushPendingMaintenance(async ({ commandId }) => {
      if (commandId === "c0") await recordMaintenance("restarted_device", async () => "undelivered");
      return answer;
    });
    const kept = readPending();
    expect(kept.at(-1)?.action).toBe("restarted_device");
    expect(kept).toHaveLength(answer === "taken" ? 1 : 50);
  });
});
