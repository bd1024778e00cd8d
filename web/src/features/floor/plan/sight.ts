// What a camera on the plan can see: its cone, cut short by walls and other solid decor.

import type { Decor, Point } from "./plan";

export interface Sighted extends Point {
  /** Degrees clockwise from the top of the plan. */
  rotation: number;
  fovDeg: number;
  rangeUnits: number;
}

type Segment = readonly [Point, Point];

/** A solid piece of decor, as the four corners of its turned rectangle. */
export type Blocker = readonly [Point, Point, Point, Point];

const FULL_TURN = 2 * Math.PI;
const ASIDE_RADIANS = 0.0004;
const PARALLEL = 1e-12;
const AHEAD = 1e-9;
const RADIANS_PER_DEGREE = Math.PI / 180;

export function blockersOf(decor: readonly Decor[]): Blocker[] {
  return decor.filter(({ fill }) => fill === "solid").map(cornersOf);
}

function cornersOf({ x, y, w, h, rotation = 0 }: Decor): Blocker {
  const centre = { x: x + w / 2, y: y + h / 2 };
  const [cos, sin] = [Math.cos(rotation * RADIANS_PER_DEGREE), Math.sin(rotation * RADIANS_PER_DEGREE)];
  const corner = (dx: number, dy: number) => ({
    x: centre.x + dx * cos - dy * sin,
    y: centre.y + dx * sin + dy * cos,
  });
  return [corner(-w / 2, -h / 2), corner(w / 2, -h / 2), corner(w / 2, h / 2), corner(-w / 2, h / 2)];
}

const edgesOf = (corners: Blocker): Segment[] =>
  corners.map((corner, index) => [corner, corners[(index + 1) % corners.length] as Point] as const);

/** Inside or on the outline of a convex shape whose corners run one way round. */
function contains(corners: Blocker, point: Point): boolean {
  const sides = edgesOf(corners).map(
    ([a, b]) => (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x),
  );
  return sides.every((side) => side >= 0) || sides.every((side) => side <= 0);
}

interface Cone {
  from: Point;
  /** The middle of the cone, in radians of the plan, whose y grows downwards. */
  direction: number;
  /** 1 to 360 degrees, as radians. */
  angle: number;
  reach: number;
}

function coneOf({ x, y, rotation, fovDeg, rangeUnits }: Sighted): Cone {
  const degrees = Math.min(360, Math.max(1, fovDeg));
  return {
    from: { x, y },
    direction: (rotation - 90) * RADIANS_PER_DEGREE,
    angle: degrees * RADIANS_PER_DEGREE,
    reach: Math.max(0, rangeUnits),
  };
}

const isWhole = ({ angle }: Cone) => angle >= FULL_TURN;

/** How far `angle` lies from `direction`, either way round: 0 to π. */
function apart(angle: number, direction: number): number {
  const difference = (((angle - direction) % FULL_TURN) + FULL_TURN) % FULL_TURN;
  return Math.min(difference, FULL_TURN - difference);
}

/** The distance along the ray at which it meets the segment, if it does. */
function hitAlong(from: Point, angle: number, [a, b]: Segment): number | undefined {
  const ray = { x: Math.cos(angle), y: Math.sin(angle) };
  const edge = { x: b.x - a.x, y: b.y - a.y };
  const cross = ray.x * edge.y - ray.y * edge.x;
  if (Math.abs(cross) < PARALLEL) return undefined;
  const toStart = { x: a.x - from.x, y: a.y - from.y };
  const along = (toStart.x * edge.y - toStart.y * edge.x) / cross;
  const onEdge = (toStart.x * ray.y - toStart.y * ray.x) / cross;
  return along > AHEAD && onEdge >= 0 && onEdge <= 1 ? along : undefined;
}

function rayLength(cone: Cone, angle: number, edges: readonly Segment[]): number {
  return edges.reduce(
    (nearest, edge) => Math.min(nearest, hitAlong(cone.from, angle, edge) ?? nearest),
    cone.reach,
  );
}

const fixed = (value: number) => Number(value.toFixed(3)).toString();
const at = ({ x, y }: Point) => `${fixed(x)} ${fixed(y)}`;

function towards({ from }: Cone, angle: number, length: number): Point {
  return { x: from.x + Math.cos(angle) * length, y: from.y + Math.sin(angle) * length };
}

function plainCone(cone: Cone): string {
  const { from, direction, angle, reach } = cone;
  const radius = `${fixed(reach)} ${fixed(reach)}`;
  if (isWhole(cone)) {
    const [top, bottom] = [towards(cone, -Math.PI / 2, reach), towards(cone, Math.PI / 2, reach)];
    return `M ${at(top)} A ${radius} 0 1 1 ${at(bottom)} A ${radius} 0 1 1 ${at(top)} Z`;
  }
  const start = towards(cone, direction - angle / 2, reach);
  const end = towards(cone, direction + angle / 2, reach);
  return `M ${at(from)} L ${at(start)} A ${radius} 0 ${angle > Math.PI ? 1 : 0} 1 ${at(end)} Z`;
}

/** The angles at which the outline is traced: evenly across the cone, and either side of every corner in it. */
function tracedAngles(cone: Cone, edges: readonly Segment[]): number[] {
  const { from, direction, angle } = cone;
  const start = direction - angle / 2;
  const steps = Math.max(24, Math.ceil(angle / RADIANS_PER_DEGREE / 2));
  const even = Array.from({ length: steps + 1 }, (_, step) => start + (angle * step) / steps);
  const corners = edges.flatMap(([point]) => {
    const towardsCorner = Math.atan2(point.y - from.y, point.x - from.x);
    if (!isWhole(cone) && apart(towardsCorner, direction) > angle / 2) return [];
    const inRange = start + ((((towardsCorner - start) % FULL_TURN) + FULL_TURN) % FULL_TURN);
    return [inRange - ASIDE_RADIANS, inRange, inRange + ASIDE_RADIANS];
  });
  // A ray just past the cone's own side would fold the outline over itself.
  const inside = (traced: number) =>
    isWhole(cone) ? traced : Math.min(start + angle, Math.max(start, traced));
  return [...even, ...corners.map(inside)].sort((a, b) => a - b);
}

/** The area that a camera covers, as an SVG path in plan units. A wall around the camera itself is no wall to it. */
export function conePath(camera: Sighted, blockers: readonly Blocker[]): string {
  const cone = coneOf(camera);
  const edges = blockers.filter((blocker) => !contains(blocker, cone.from)).flatMap(edgesOf);
  if (edges.length === 0) return plainCone(cone);

  const ends = tracedAngles(cone, edges).map((angle) => towards(cone, angle, rayLength(cone, angle, edges)));
  const outline = isWhole(cone) ? ends : [cone.from, ...ends];
  return `M ${outline.map(at).join(" L ")} Z`;
}

export function sees(camera: Sighted, point: Point, blockers: readonly Blocker[]): boolean {
  const cone = coneOf(camera);
  const distance = Math.hypot(point.x - cone.from.x, point.y - cone.from.y);
  if (distance > cone.reach) return false;
  if (distance === 0) return true;

  const angle = Math.atan2(point.y - cone.from.y, point.x - cone.from.x);
  if (!isWhole(cone) && apart(angle, cone.direction) > cone.angle / 2 + AHEAD) return false;
  return blockers
    .filter((blocker) => !contains(blocker, cone.from) && !contains(blocker, point))
    .flatMap(edgesOf)
    .every((edge) => (hitAlong(cone.from, angle, edge) ?? distance) >= distance - AHEAD);
}

/** Those of the cameras that see the point, the nearest first. */
export function seersOf<Camera extends Sighted>(
  cameras: readonly Camera[],
  point: Point,
  blockers: readonly Blocker[],
): Camera[] {
  const distance = (camera: Camera) => Math.hypot(point.x - camera.x, point.y - camera.y);
  return cameras.filter((camera) => sees(camera, point, blockers)).sort((a, b) => distance(a) - distance(b));
}
