// The drawn plan: zones, and the tables, decor and cameras that stand in them. Measures are plan units.

import { useMemo } from "react";
import { type FloorTable, floor, type Zone } from "@/domain/floor";
import { asInteger, asText } from "@/domain/json-readers";
import { change, documentSetting, type SettingChange, useSetting } from "@/domain/settings";
import type {
  FloorCorners,
  FloorDecor as StoredDecor,
  CameraPlacement as StoredPlacement,
  FloorTable as StoredTable,
} from "@/native/bindings.gen";
import type { Kept } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";

export const TABLE_SHAPES = ["rect", "round", "counter"] as const;
export const SEAT_SIDES = ["bottom", "top", "left", "right"] as const;
export const DECOR_FORMS = ["rect", "ellipse"] as const;
export const DECOR_FILLS = ["solid", "outline", "text"] as const;
export const CORNERS = ["tl", "tr", "br", "bl"] as const;

export const DEFAULT_ZONE_SIZE = { w: 100, h: 62.5 };
export const DEFAULT_CORNER_RADIUS = 3;

export type SeatSide = (typeof SEAT_SIDES)[number];
export type Corners = Record<(typeof CORNERS)[number], boolean> & { r: number };

export interface Point {
  x: number;
  y: number;
}

export interface Size {
  w: number;
  h: number;
}

export type Box = Point & Size;

interface Placed extends Box {
  /** Tells pieces apart while an id is being typed. It is not stored. */
  key: string;
  id: string;
  zone: string;
  /** Degrees clockwise, about its centre. */
  rotation?: number;
  color?: string;
  corners?: Corners;
  seats?: number;
  seatSide?: SeatSide;
}

export interface PlanTable extends Placed {
  name: string;
  active: boolean;
  shape: (typeof TABLE_SHAPES)[number];
}

export interface Decor extends Placed {
  form: (typeof DECOR_FORMS)[number];
  fill: (typeof DECOR_FILLS)[number];
  text?: string;
}

export type Piece = PlanTable | Decor;

/** A camera drawn on the plan. Where it stands is its lens; its cone opens from there. */
export interface Placement extends Point {
  /** Tells placements apart while the plan is edited. It is not stored. */
  key: string;
  id: string;
  /** The camera of the venue's list that it shows, or "" while it is bound to none. */
  cameraId: string;
  zone: string;
  /** Degrees clockwise from the top of the plan. */
  rotation: number;
  fovDeg: number;
  rangeUnits: number;
}

export const PLACEMENT_DEFAULTS = { rotation: 0, fovDeg: 90, rangeUnits: 28 };

export interface PlanZone extends Size {
  id: string;
  name: string;
  color?: string;
}

export interface Plan {
  zones: PlanZone[];
  tables: PlanTable[];
  decor: Decor[];
  cameras: Placement[];
}

export const isTable = (piece: Piece): piece is PlanTable => "shape" in piece;

export const isRound = (piece: Piece) =>
  isTable(piece) ? piece.shape === "round" : piece.form === "ellipse";

export const labelOf = (piece: Piece) =>
  isTable(piece) ? piece.name.trim() || piece.id : (piece.text ?? "");

export function piecesIn(plan: Plan, zoneId: string): Piece[] {
  return [...plan.decor, ...plan.tables].filter((piece) => piece.zone === zoneId);
}

type StoredPiece = Kept<StoredTable | StoredDecor>;

const asLength = (value: number | null | undefined) => (value != null && value > 0 ? value : undefined);

function readSize(row: { w?: number | null; h?: number | null }, fallback: Size): Size {
  return { w: asLength(row.w) ?? fallback.w, h: asLength(row.h) ?? fallback.h };
}

function readCorners(stored: Kept<FloorCorners> | null | undefined): Corners | undefined {
  if (!stored) return undefined;
  const { tl, tr, br, bl, r } = stored;
  return { tl: !!tl, tr: !!tr, br: !!br, bl: !!bl, r: asLength(r) ?? DEFAULT_CORNER_RADIUS };
}

function readLook(row: StoredPiece) {
  return {
    rotation: row.rotation ?? undefined,
    color: asText(row.color),
    corners: readCorners(row.corners),
    seats: asInteger(row.seats, 1),
    seatSide: row.seatSide ?? undefined,
  };
}

const GRID_COLUMNS = 7;

function gridPlace(index: number): Point {
  return { x: 4 + (index % GRID_COLUMNS) * 13, y: 4 + Math.floor(index / GRID_COLUMNS) * 12 };
}

type ZoneOf = (stored: string | null | undefined) => string;

function readTables(rows: FloorTable[], zoneOf: ZoneOf): PlanTable[] {
  const unplacedCounts = new Map<string, number>();

  function placeOf({ x, y }: StoredPiece, zone: string): Point {
    if (x != null && y != null) return { x, y };
    const index = unplacedCounts.get(zone) ?? 0;
    unplacedCounts.set(zone, index + 1);
    return gridPlace(index);
  }

  return rows.map((row, index) => ({
    ...row,
    key: `table-${index}`,
    zone: zoneOf(row.zone),
    shape: row.shape ?? "rect",
    ...placeOf(row, zoneOf(row.zone)),
    ...readSize(row, { w: 10, h: 9 }),
    ...readLook(row),
  }));
}

/** Older plans name a `kind` in place of a form and a fill. */
const OLD_KINDS = new Map<string | null | undefined, Pick<Decor, "form" | "fill">>([
  ["wall", { form: "rect", fill: "solid" }],
  ["counter", { form: "rect", fill: "outline" }],
  ["label", { form: "rect", fill: "text" }],
  ["column", { form: "ellipse", fill: "outline" }],
  ["plant", { form: "ellipse", fill: "outline" }],
]);

function readDecor(rows: readonly Kept<StoredDecor>[], zoneOf: ZoneOf): Decor[] {
  return rows.map((row, index) => ({
    key: `decor-${index}`,
    id: asText(row.id) ?? `d-${index}`,
    zone: zoneOf(row.zone),
    form: row.form ?? OLD_KINDS.get(row.kind)?.form ?? "rect",
    fill: row.fill ?? OLD_KINDS.get(row.kind)?.fill ?? "outline",
    text: asText(row.text),
    x: row.x ?? 0,
    y: row.y ?? 0,
    ...readSize(row, { w: 4, h: 4 }),
    ...readLook(row),
  }));
}

const finite = (value: number | null | undefined, fallback: number) =>
  value != null && Number.isFinite(value) ? value : fallback;

/** One without an id is skipped, as a table would be. */
function readPlacements(rows: readonly Kept<StoredPlacement>[], zoneOf: ZoneOf): Placement[] {
  return rows.flatMap((row, index) => {
    const id = asText(row.id);
    if (!id) return [];
    const placement: Placement = {
      ...row,
      key: `camera-${index}`,
      id,
      cameraId: asText(row.cameraId) ?? "",
      zone: zoneOf(row.zone),
      x: finite(row.x, 0),
      y: finite(row.y, 0),
      rotation: finite(row.rotation, PLACEMENT_DEFAULTS.rotation),
      fovDeg: finite(row.fovDeg, PLACEMENT_DEFAULTS.fovDeg),
      rangeUnits: finite(row.rangeUnits, PLACEMENT_DEFAULTS.rangeUnits),
    };
    return [placement];
  });
}

export interface StoredPlan {
  zones: Zone[];
  tables: FloorTable[];
  decor: Kept<StoredDecor>[];
  cameras: Kept<StoredPlacement>[];
}

/** Whatever stands in a zone that is gone is put into the zone `strayZoneId`. */
export function readPlan({ zones, tables, decor, cameras }: StoredPlan, strayZoneId: string): Plan {
  const zoneOf: ZoneOf = (stored) => zones.find(({ id }) => id === stored)?.id ?? strayZoneId;
  return {
    zones: zones.map((row) => ({ ...row, color: asText(row.color), ...readSize(row, DEFAULT_ZONE_SIZE) })),
    tables: readTables(tables, zoneOf),
    decor: readDecor(decor, zoneOf),
    cameras: readPlacements(cameras, zoneOf),
  };
}

const floorDecor = documentSetting(venueSettings.floorDecor, (stored) => stored);
export const cameraPlacements = documentSetting(venueSettings.cameraPlacements, (stored) => stored);

export function useStoredPlan(): StoredPlan {
  const zones = useSetting(floor.zones);
  const tables = useSetting(floor.tables);
  const decor = useSetting(floorDecor);
  const cameras = useSetting(cameraPlacements);
  return useMemo(() => ({ zones, tables, decor, cameras }), [zones, tables, decor, cameras]);
}

export function planChanges({ zones, tables, decor, cameras }: Plan): SettingChange[] {
  return [
    change(
      floor.zones,
      zones.map((zone) => ({ ...zone, name: zone.name.trim() })),
    ),
    change(
      floor.tables,
      tables.map(({ key: _, ...table }) => ({ ...table, id: table.id.trim(), seats: table.seats })),
    ),
    change(
      floorDecor,
      decor.map(({ key: _, ...shape }) => shape),
    ),
    change(
      cameraPlacements,
      cameras.map(({ key: _, ...placement }) => placement),
    ),
  ];
}
