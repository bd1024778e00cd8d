import { describe, expect, it } from "vitest";
import type { Fields } from "@/domain/json-readers";
import { freePoint, newPlacement, withPlacement } from "./editor/camera-edits";
import { editablePlan, withoutZone, withResizedZone } from "./editor/edits";
import { DEFAULT_ZONE_SIZE, type Decor, type Placement, type PlanZone, planChanges } from "./plan/plan";
import { blockersOf, conePath, type Sighted, seersOf, sees } from "./plan/sight";

const HALL: PlanZone = { id: "hall", name: "Hall", ...DEFAULT_ZONE_SIZE };

function wall(x: number, y: number, w: number, h: number, rotation?: number): Decor {
  return { key: `w${x}${y}`, id: "w", zone: "hall", form: "rect", fill: "solid", x, y, w, h, rotation };
}

const camera = (x: number, y: number, rotation = 0, fovDeg = 90, rangeUnits = 28): Sighted => ({
  x,
  y,
  rotation,
  fovDeg,
  rangeUnits,
});

/** The points of a path, in order. */
const pointsOf = (path: string) =>
  [...path.matchAll(/(-?[\d.]+) (-?[\d.]+)/g)].map(([, x, y]) => ({ x: Number(x), y: Number(y) }));

describe("what a camera sees", () => {
  it("looks up the plan at 0 degrees and sees as far as its reach, no further", () => {
    const up = camera(50, 50, 0, 90, 20);
    expect(sees(up, { x: 50, y: 30 }, [])).toBe(true);
    expect(sees(up, { x: 50, y: 29.999 }, [])).toBe(false);
    expect(sees(up, { x: 50, y: 60 }, [])).toBe(false);
    expect(sees(camera(50, 50, 90), { x: 70, y: 50 }, [])).toBe(true);
    expect(sees(up, { x: 50, y: 50 }, [])).toBe(true);
  });

  it("is stopped by solid decor, except a wall around the camera itself or around what it looks at", () => {
    const blockers = blockersOf([
      wall(40, 35, 20, 2),
      { ...wall(0, 0, 100, 2), fill: "outline" },
      wall(45, 10, 10, 10),
    ]);
    expect(sees(camera(50, 50), { x: 50, y: 40 }, blockers)).toBe(true);
    expect(sees(camera(50, 50), { x: 50, y: 30 }, blockers)).toBe(false);
    expect(sees(camera(50, 36), { x: 50, y: 25 }, blockers)).toBe(true);
    expect(sees(camera(50, 36), { x: 50, y: 15 }, blockers)).toBe(true);
  });

  it("takes a turned wall as turned", () => {
    const left = camera(60, 20, 270);
    expect(sees(left, { x: 40, y: 20 }, blockersOf([wall(30, 29, 40, 2)]))).toBe(true);
    expect(sees(left, { x: 40, y: 20 }, blockersOf([wall(30, 29, 40, 2, 90)]))).toBe(false);
  });

  it("lists the cameras that see a point, the nearest first", () => {
    const far = { ...camera(50, 60), id: "far" };
    const near = { ...camera(50, 45), id: "near" };
    const middle = { ...camera(40, 50, 45), id: "middle" };
    const away = { ...camera(50, 42, 180), id: "away" };
    const seen = seersOf([far, away, near, middle], { x: 50, y: 40 }, []);
    expect(seen.map(({ id }) => id)).toEqual(["near", "middle", "far"]);
  });
});

describe("a camera's cone", () => {
  it("is a wedge, or a circle of two arcs all round", () => {
    expect(conePath(camera(10, 20, 90, 90, 10), [])).toBe(
      "M 10 20 L 17.071 12.929 A 10 10 0 0 1 17.071 27.071 Z",
    );
    expect(conePath(camera(10, 20, 0, 360, 10), [])).toBe(
      "M 10 10 A 10 10 0 1 1 10 30 A 10 10 0 1 1 10 10 Z",
    );
  });

  it("all round with a wall in reach is an outline of where each ray stops", () => {
    const path = conePath(camera(50, 30, 0, 360, 20), blockersOf([wall(45, 12, 10, 2)]));
    expect(path).not.toContain("A");
    const points = pointsOf(path);
    expect(points.length).toBeGreaterThan(24);
    expect(points).not.toContainEqual({ x: 50, y: 30 });
    expect(points).toContainEqual({ x: 50, y: 14 });
    expect(points).toContainEqual({ x: 50, y: 50 });
  });

  it("aimed left past a wall, runs once round from the camera without crossing itself", () => {
    const from = { x: 60, y: 30 };
    const path = conePath(camera(from.x, from.y, 270, 120, 30), blockersOf([wall(40, 20, 2, 20)]));
    const [start, ...ends] = pointsOf(path);
    expect(start).toEqual(from);
    // Around the back of the camera, where a naive angle would jump by a whole turn.
    const bearings = ends.map(({ x, y }) => {
      const angle = Math.atan2(y - from.y, x - from.x);
      return angle < 0 ? angle + 2 * Math.PI : angle;
    });
    expect(bearings).toEqual([...bearings].sort((a, b) => a - b));
    expect((bearings.at(-1) ?? 0) - (bearings[0] ?? 0)).toBeCloseTo((120 * Math.PI) / 180, 3);
    expect(ends).toContainEqual({ x: 42, y: 30 });
  });
});

function planWith(tables: Fields[] = [], cameras: Fields[] = []) {
  const rows = tables.map((row, index) => ({
    id: `t${index}`,
    name: "",
    zone: "hall",
    active: true,
    ...row,
  }));
  return editablePlan({
    zones: [
      { id: "hall", name: "Hall" },
      { id: "bar", name: "Bar", w: 40, h: 40 },
    ],
    tables: rows as never,
    decor: [],
    cameras,
  });
}

describe("placing cameras in the editor", () => {
  it("binds a new camera to the first of the venue's that is not placed yet, and to none when all are", () => {
    const plan = planWith([], [{ id: "cam_1", cameraId: "cam_a", zone: "hall", x: 5, y: 5 }]);
    const added = newPlacement(plan, HALL, ["cam_a", "cam_b"]);
    expect(added).toMatchObject({ cameraId: "cam_b", zone: "hall", rotation: 0, fovDeg: 90, rangeUnits: 28 });
    expect(added.id).toMatch(/^cam_[0-9a-z]+$/);
    expect(newPlacement(withPlacement(plan, added), HALL, ["cam_a", "cam_b"]).cameraId).toBe("");
  });

  it("puts it at the first point clear of the zone's tables, or in the middle when there is none", () => {
    expect(freePoint(planWith([{ x: 0, y: 0, w: 10, h: 9 }]), HALL)).toEqual({ x: 12, y: 2 });
    const full = planWith([{ x: 0, y: 0, w: 100, h: 62.5 }]);
    expect(freePoint(full, { ...HALL, w: 25, h: 13 })).toEqual({ x: 12.5, y: 6.5 });
  });

  it("keeps its direction within a turn and it on its zone, which takes it along when it goes", () => {
    const plan = planWith([], [{ id: "cam_1", zone: "bar", x: 30, y: 30 }]);
    const [placed] = plan.cameras as [Placement];
    expect(withPlacement(plan, { ...placed, rotation: 360, x: 55 }).cameras[0]).toMatchObject({
      rotation: 0,
      x: 40,
    });
    const bar = plan.zones[1] as PlanZone;
    expect(withResizedZone(plan, { ...bar, w: 20, h: 20 }).cameras[0]).toMatchObject({ x: 20, y: 20 });
    expect(withoutZone(plan, "bar").cameras[0]).toMatchObject({ zone: "hall", x: 30 });
  });

  it("saves the cameras with the plan, with their defaults and whatever else they held", () => {
    const plan = planWith(
      [],
      [{ id: "cam_1", cameraId: "cam_a", zone: "gone", x: 3, y: "4", mount: "ceiling" }, {}],
    );
    const saved = JSON.parse(planChanges(plan)[3]?.[1] ?? "");
    expect(saved).toEqual([
      {
        id: "cam_1",
        cameraId: "cam_a",
        zone: "hall",
        x: 3,
        y: 0,
        rotation: 0,
        fovDeg: 90,
        rangeUnits: 28,
        mount: "ceiling",
      },
    ]);
  });
});
