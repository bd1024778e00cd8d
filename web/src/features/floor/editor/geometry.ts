// Moving, sizing and placing pieces. Everything lands on the half-unit grid and inside its zone.

import type { Box, Point, Size } from "../plan/plan";
import { clamp } from "../plan/zoom";

export const SNAP_UNITS = 0.5;
const SCAN_STEP = 2;
const CLEARANCE = 1;
const COPY_GAP = 2;

export const snap = (value: number) => Math.round(value / SNAP_UNITS) * SNAP_UNITS;

export const normalDegrees = (degrees: number) => ((Math.round(degrees) % 360) + 360) % 360;

export const centreOf = ({ x, y, w, h }: Box): Point => ({ x: x + w / 2, y: y + h / 2 });

type Turned = Box & { rotation?: number };

function turn({ x, y }: Point, degrees: number): Point {
  const radians = (degrees * Math.PI) / 180;
  const [cos, sin] = [Math.cos(radians), Math.sin(radians)];
  return { x: x * cos - y * sin, y: x * sin + y * cos };
}

/** The upright box that a turned one covers. */
export function boundsOf(box: Turned): Box {
  const across = turn({ x: box.w, y: 0 }, box.rotation ?? 0);
  const down = turn({ x: 0, y: box.h }, box.rotation ?? 0);
  const [w, h] = [Math.abs(across.x) + Math.abs(down.x), Math.abs(across.y) + Math.abs(down.y)];
  const centre = centreOf(box);
  return { x: centre.x - w / 2, y: centre.y - h / 2, w, h };
}

/** Snaps it, shrinks it if it must, and moves it until what is drawn of it lies in the zone. */
export function fitInto<Shape extends Turned>(zone: Size, shape: Shape): Shape {
  const { y: tilt } = turn({ x: 1, y: 0 }, shape.rotation ?? 0);
  const room = Math.abs(tilt) > Math.SQRT1_2 ? { w: zone.h, h: zone.w } : zone;
  const sized = { ...shape, w: Math.min(snap(shape.w), room.w), h: Math.min(snap(shape.h), room.h) };
  const bounds = boundsOf(sized);
  return {
    ...sized,
    x: snap(sized.x + clamp(bounds.x, 0, zone.w - bounds.w) - bounds.x),
    y: snap(sized.y + clamp(bounds.y, 0, zone.h - bounds.h) - bounds.y),
  };
}

/** Drags the corner at the end of its width and height. The opposite corner stays where it is. */
export function resized(box: Turned, drag: Point, minimum: number): Box {
  const { rotation = 0 } = box;
  const inOwnFrame = turn(drag, -rotation);
  const w = Math.max(minimum, snap(box.w + inOwnFrame.x));
  const h = Math.max(minimum, snap(box.h + inOwnFrame.y));
  const centre = centreOf(box);
  const shift = turn({ x: (w - box.w) / 2, y: (h - box.h) / 2 }, rotation);
  return { x: centre.x + shift.x - w / 2, y: centre.y + shift.y - h / 2, w, h };
}

/** The rotation at which the top of the box faces the point. */
export function rotationTowards(box: Box, { x, y }: Point, stepDegrees: number): number {
  const centre = centreOf(box);
  const degrees = (Math.atan2(x - centre.x, centre.y - y) * 180) / Math.PI;
  return normalDegrees(Math.round(degrees / stepDegrees) * stepDegrees);
}

function isFree(box: Box, zone: Size, others: Turned[]): boolean {
  const touches = (other: Box) =>
    box.x < other.x + other.w + CLEARANCE &&
    other.x < box.x + box.w + CLEARANCE &&
    box.y < other.y + other.h + CLEARANCE &&
    other.y < box.y + box.h + CLEARANCE;
  const inside = box.x >= 0 && box.y >= 0 && box.x + box.w <= zone.w && box.y + box.h <= zone.h;
  return inside && !others.some((other) => touches(boundsOf(other)));
}

/** The first free spot row by row, or else the middle of the zone. */
export function freeSpot({ w, h }: Size, zone: Size, others: Turned[]): Point {
  for (let y = SCAN_STEP; y + h <= zone.h - SCAN_STEP; y += SCAN_STEP) {
    for (let x = SCAN_STEP; x + w <= zone.w - SCAN_STEP; x += SCAN_STEP) {
      if (isFree({ x, y, w, h }, zone, others)) return { x, y };
    }
  }
  return { x: snap((zone.w - w) / 2), y: snap((zone.h - h) / 2) };
}

/** Where a copy goes: to the right, below, to the left or above, whichever is free first. */
export function spotBeside(original: Turned, zone: Size, others: Turned[]): Point {
  const { w, h } = boundsOf(original);
  const { x, y } = original;
  const spots = [
    { x: x + w + COPY_GAP, y },
    { x, y: y + h + COPY_GAP },
    { x: x - w - COPY_GAP, y },
    { x, y: y - h - COPY_GAP },
  ];
  return (
    spots.find((spot) => isFree(boundsOf({ ...original, ...spot }), zone, others)) ??
    freeSpot(original, zone, others)
  );
}
