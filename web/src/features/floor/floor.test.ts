import { describe, expect, it } from "vitest";
import { floor } from "@/domain/floor";
import type { Fields } from "@/domain/json-readers";
import { wallMinutes } from "@/domain/reservations";
import type { OrderListRow, ReservationView } from "@/native/bindings.gen";
import { editablePlan, newTable, planProblems, withoutZone, withResizedZone } from "./editor/edits";
import { fitInto, freeSpot, resized, spotBeside } from "./editor/geometry";
import { record, redo, startHistory, undo } from "./editor/history";
import { tableState } from "./live/table-state";
import { DEFAULT_ZONE_SIZE, type PlanZone, planChanges } from "./plan/plan";

const ZONES = [
  { id: "hall", name: "Hall" },
  { id: "garden", name: "Garden", w: 200, h: 200 },
];
const HALL: PlanZone = { id: "hall", name: "Hall", ...DEFAULT_ZONE_SIZE };

function planOf(tables: Fields[], decor: Fields[] = [], zones = ZONES) {
  const rows = tables.map((row, index) => ({
    id: `${index}`,
    name: "",
    zone: "hall",
    seats: 4,
    active: true,
    ...row,
  }));
  return editablePlan({ zones, tables: rows, decor, cameras: [] });
}

describe("a stored plan", () => {
  it("lays out each zone's unplaced tables in rows of seven", () => {
    const { tables } = planOf([{ x: 50, y: 50 }, ...Array(8).fill({}), { zone: "garden" }]);
    expect(tables.slice(-3)).toMatchObject([
      { x: 82, y: 4 },
      { x: 4, y: 16, w: 10, h: 9 },
      { x: 4, y: 4 },
    ]);
  });

  it("gets a zone, reads old decor, and keeps what it does not know of a table", () => {
    const plan = planOf([{ zone: "gone", section: "A" }], [{ id: "d", kind: "plant" }], []);
    const [zones, tables, decor] = planChanges(plan).map(([, text]) => JSON.parse(text)[0]);
    expect(zones).toEqual({ id: "zone-main", name: "Main hall", w: 100, h: 62.5 });
    expect(tables).toMatchObject({ zone: "zone-main", section: "A" });
    expect(tables).not.toHaveProperty("key");
    expect(decor).toMatchObject({ zone: "zone-main", form: "ellipse", fill: "outline" });
  });

  it("reads an older table, a value that does not fit taking its default, and skips one without an id", () => {
    const stored = [
      { id: "4", zone: 7, seats: 2.5, active: "no", shape: "oval", seatSide: "front", x: 3, y: "9", w: -1 },
      { name: "No id" },
    ];
    const tables = floor.tables.parse(JSON.stringify(stored));
    expect(tables).toEqual([
      { id: "4", name: "4", active: true, x: 3, w: -1, zone: undefined, seats: undefined },
    ]);
    const [table] = editablePlan({ zones: ZONES, tables, decor: [], cameras: [] }).tables;
    expect(table).toMatchObject({ zone: "hall", shape: "rect", w: 10, h: 9, seatSide: undefined });
  });
});

describe("editing", () => {
  it("numbers a new table past the ids in use, and puts it clear of the others", () => {
    const plan = planOf([
      { id: "t-3", x: 2, y: 2 },
      { x: 60, y: 40 },
    ]);
    expect(newTable(plan, HALL, "rect")).toMatchObject({ id: "t-4", name: "Table 4", x: 14, y: 2 });
    expect(freeSpot({ w: 10, h: 9 }, HALL, [{ x: 0, y: 0, ...DEFAULT_ZONE_SIZE }])).toEqual({ x: 45, y: 27 });
  });

  it("puts a copy on the first free side", () => {
    const corner = { x: 90, y: 0, w: 10, h: 9 };
    expect(spotBeside(corner, HALL, [corner])).toEqual({ x: 90, y: 11 });
    expect(spotBeside(corner, HALL, [corner, { ...corner, y: 12 }])).toEqual({ x: 78, y: 0 });
  });

  it("sizes a turned piece along its own sides, and lets it reach the zone's edge", () => {
    const wall = { x: 20, y: 20, w: 24, h: 2, rotation: 90 };
    expect(resized(wall, { x: 0, y: 6 }, 1)).toEqual({ x: 17, y: 23, w: 30, h: 2 });
    expect(resized(wall, { x: 9, y: 0 }, 1).h).toBe(1);
    expect(fitInto(HALL, { ...wall, x: -40, y: 20.3 })).toMatchObject({ x: -11, y: 20.5 });
  });

  it("keeps everything inside a zone that shrinks or takes over from another", () => {
    const plan = planOf([{ zone: "garden", x: 150, y: 150 }], [{ zone: "hall", x: 50, y: 5, w: 40, h: 2 }]);
    expect(withResizedZone(plan, { ...HALL, w: 20 }).decor).toMatchObject([{ x: 0, w: 20 }]);
    const merged = withoutZone(plan, "garden");
    expect(merged.tables).toMatchObject([{ zone: "hall", x: 90, y: 53.5 }]);
    expect(withoutZone(merged, "hall")).toBe(merged);
  });

  it("names what keeps a plan from being saved", () => {
    expect(
      planProblems(planOf([{ id: " " }, { id: "a" }, { id: "a " }], [], [{ id: "hall", name: " " }])),
    ).toEqual(["every table needs an id", "table ids must be unique", "every zone needs a name"]);
  });

  it("undoes a gesture of under a second and a half as one step, and keeps fifty", () => {
    const slid = [0, 1499, 1500].reduce(
      (history, at) => record(history, `at ${at}`, "turn", at),
      startHistory("start"),
    );
    expect(slid.past).toEqual(["start", "at 1499"]);
    expect(redo(undo(slid)).present).toBe("at 1500");
    expect(record(undo(slid), "again", "turn", 1501)).toMatchObject({
      past: ["start", "at 1499"],
      future: [],
    });
    expect(
      Array(60)
        .fill("next")
        .reduce((history, text) => record(history, text), slid).past,
    ).toHaveLength(50);
  });
});

describe("a table", () => {
  const fields = {
    startsAt: "2026-03-14T19:00",
    durationMin: 90,
    resources: [{ resourceKind: "table", resourceId: "1" }],
  };

  it.each([
    ["17:59", "booked", "free"],
    ["18:00", "booked", "reserved"],
    ["20:29", "booked", "reserved"],
    ["20:30", "booked", "free"],
    ["19:00", "cancelled", "free"],
  ])("at %s with a %s booking for 19:00 is %s", (time, status, look) => {
    const bookings = [{ status, fields }] as ReservationView[];
    const wallNow = wallMinutes({ date: "2026-03-14", time });
    expect(tableState("1", { openOrders: [], bookings, now: 0, wallNow }).look).toBe(look);
  });

  it.each([
    [89, "occupied"],
    [90, "long"],
  ])("whose oldest order is %i minutes old is %s", (minutes, look) => {
    const openOrders = [60_000, 0].map(
      (at) => ({ tableId: "1", openedAt: new Date(at).toISOString() }) as OrderListRow,
    );
    expect(tableState("1", { openOrders, bookings: [], now: minutes * 60_000, wallNow: 0 }).look).toBe(look);
  });
});
