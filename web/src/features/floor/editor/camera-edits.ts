// What the editor does to the cameras placed on a plan. Each answers a changed copy.

import { newCameraId } from "@/domain/cameras/saving";
import {
  PLACEMENT_DEFAULTS,
  type Placement,
  type Plan,
  type PlanZone,
  type Point,
  piecesIn,
  type Size,
} from "../plan/plan";
import { clamp } from "../plan/zoom";
import { boundsOf, normalDegrees, snap } from "./geometry";

const EDGE_UNITS = 2;
const SCAN_UNITS = 2;
const CLEARANCE_UNITS = 1;

export const DIRECTION = { min: 0, max: 359, step: 15 };
export const ANGLE = { min: 10, max: 360, step: 5 };
export const REACH = { min: 4, max: 200, step: 2 };

/** Scans the zone row by row, clear of its edges and of everything that stands in it; else its middle. */
export function freePoint(plan: Plan, zone: PlanZone): Point {
  const taken = piecesIn(plan, zone.id).map(boundsOf);
  const isClear = ({ x, y }: Point) =>
    !taken.some(
      (box) =>
        x > box.x - CLEARANCE_UNITS &&
        x < box.x + box.w + CLEARANCE_UNITS &&
        y > box.y - CLEARANCE_UNITS &&
        y < box.y + box.h + CLEARANCE_UNITS,
    );
  for (let y = EDGE_UNITS; y <= zone.h - EDGE_UNITS; y += SCAN_UNITS) {
    for (let x = EDGE_UNITS; x <= zone.w - EDGE_UNITS; x += SCAN_UNITS) {
      if (isClear({ x, y })) return { x, y };
    }
  }
  return { x: snap(zone.w / 2), y: snap(zone.h / 2) };
}

/** Bound to the first of the venue's cameras that no placement shows yet, if there is one. */
export function newPlacement(plan: Plan, zone: PlanZone, cameraIds: readonly string[]): Placement {
  const bound = new Set(plan.cameras.map(({ cameraId }) => cameraId));
  const id = newCameraId("cam");
  return {
    key: `new-${id}`,
    id,
    cameraId: cameraIds.find((cameraId) => !bound.has(cameraId)) ?? "",
    zone: zone.id,
    ...freePoint(plan, zone),
    ...PLACEMENT_DEFAULTS,
  };
}

const inside = (zone: Size, placement: Placement): Placement => ({
  ...placement,
  x: clamp(placement.x, 0, zone.w),
  y: clamp(placement.y, 0, zone.h),
});

function settled({ zones }: Plan, placement: Placement): Placement {
  const zone = zones.find(({ id }) => id === placement.zone);
  return {
    ...(zone ? inside(zone, placement) : placement),
    rotation: normalDegrees(placement.rotation),
    fovDeg: clamp(placement.fovDeg, ANGLE.min, ANGLE.max),
    rangeUnits: clamp(placement.rangeUnits, REACH.min, REACH.max),
  };
}

/** Adds the placement, or puts it in the place of the one that has its key. */
export function withPlacement(plan: Plan, placement: Placement): Plan {
  const index = plan.cameras.findIndex(({ key }) => key === placement.key);
  const kept = settled(plan, placement);
  return { ...plan, cameras: index < 0 ? [...plan.cameras, kept] : plan.cameras.with(index, kept) };
}

export function withoutPlacement(plan: Plan, key: string): Plan {
  return { ...plan, cameras: plan.cameras.filter((placement) => placement.key !== key) };
}

/** The cameras of zone `fromId` stand in `to`, and within its bounds: the same zone resized, or its heir. */
export function withPlacementsMoved(plan: Plan, fromId: string, to: PlanZone): Plan {
  return {
    ...plan,
    cameras: plan.cameras.map((placement) =>
      placement.zone === fromId ? inside(to, { ...placement, zone: to.id }) : placement,
    ),
  };
}
