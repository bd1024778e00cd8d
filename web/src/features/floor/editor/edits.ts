// What the editor can do to a plan. Each answers a changed copy.

import { repeated } from "@/domain/lists";
import { t } from "@/i18n";
import {
  DEFAULT_ZONE_SIZE,
  type Decor,
  isTable,
  type Piece,
  type Plan,
  type PlanTable,
  type PlanZone,
  piecesIn,
  readPlan,
  type StoredPlan,
} from "../plan/plan";
import { withPlacementsMoved } from "./camera-edits";
import { fitInto, freeSpot, spotBeside } from "./geometry";

const MAIN_ZONE_ID = "zone-main";

export const minimumSize = (piece: Piece) => (isTable(piece) ? 4 : 1);

const randomId = (prefix: string) => `${prefix}-${crypto.randomUUID().slice(0, 8)}`;

/** It has at least one zone, and everything stands in one. */
export function editablePlan(stored: StoredPlan): Plan {
  const [first = { id: MAIN_ZONE_ID, name: t("tessaron.floor.editor_main_hall") }, ...others] = stored.zones;
  return readPlan({ ...stored, zones: [first, ...others] }, first.id);
}

export function planProblems({ zones, tables }: Plan): string[] {
  const ids = tables.map((table) => table.id.trim());
  const found = {
    table_id: ids.includes(""),
    table_ids_unique: repeated(ids, String).length > 0,
    zone_name: zones.some((zone) => !zone.name.trim()),
  };
  return Object.entries(found).flatMap(([problem, holds]) =>
    holds ? t(`tessaron.floor.problem_${problem}`) : [],
  );
}

function firstFreeNumber(from: number, isTaken: (number: number) => boolean): number {
  return isTaken(from) ? firstFreeNumber(from + 1, isTaken) : from;
}

function tableIdentity({ tables }: Plan, shape: PlanTable["shape"]) {
  const n = firstFreeNumber(tables.length + 1, (number) => tables.some(({ id }) => id === `t-${number}`));
  const name =
    shape === "counter"
      ? t("tessaron.floor.editor_name_bar", { n })
      : t("tessaron.floor.editor_name_table", { n });
  return { key: randomId("new"), id: `t-${n}`, name };
}

const decorIdentity = () => ({ key: randomId("new"), id: randomId("d") });

const TABLE_PRESETS = {
  rect: { w: 10, h: 9, seats: 4 },
  round: { w: 9, h: 9, seats: 4 },
  counter: { w: 18, h: 6, seats: 6, seatSide: "bottom" },
} as const;

export const DECOR_PRESETS = {
  wall: { w: 24, h: 1.5, form: "rect", fill: "solid" },
  counter: { w: 18, h: 6, form: "rect", fill: "outline" },
  label: { w: 14, h: 4, form: "rect", fill: "text" },
  column: { w: 4, h: 4, form: "ellipse", fill: "outline" },
} as const;

export type DecorPreset = keyof typeof DECOR_PRESETS;

export function newTable(plan: Plan, zone: PlanZone, shape: PlanTable["shape"]): PlanTable {
  const preset = TABLE_PRESETS[shape];
  const spot = freeSpot(preset, zone, piecesIn(plan, zone.id));
  return { ...tableIdentity(plan, shape), zone: zone.id, active: true, shape, ...preset, ...spot };
}

export function newDecor(plan: Plan, zone: PlanZone, name: DecorPreset): Decor {
  const preset = DECOR_PRESETS[name];
  const spot = freeSpot(preset, zone, piecesIn(plan, zone.id));
  const text = name === "counter" || name === "label" ? t(`tessaron.floor.editor_preset_${name}`) : undefined;
  return { ...decorIdentity(), zone: zone.id, text, ...preset, ...spot };
}

export function copyOf(plan: Plan, zone: PlanZone, piece: Piece): Piece {
  const identity = isTable(piece) ? tableIdentity(plan, piece.shape) : decorIdentity();
  return { ...piece, ...identity, ...spotBeside(piece, zone, piecesIn(plan, zone.id)) };
}

/** A bar at which orders can be opened, in the place of a drawn one. */
export function barFrom(plan: Plan, { form: _form, fill: _fill, text, ...look }: Decor): PlanTable {
  const { id, name } = tableIdentity(plan, "counter");
  const { seats = TABLE_PRESETS.counter.seats, seatSide = "bottom" } = look;
  return { ...look, id, name: text?.trim() || name, active: true, shape: "counter", seats, seatSide };
}

function fitted<Shape extends Piece>({ zones }: Plan, piece: Shape): Shape {
  const zone = zones.find(({ id }) => id === piece.zone) ?? DEFAULT_ZONE_SIZE;
  const minimum = minimumSize(piece);
  return fitInto(zone, { ...piece, w: Math.max(minimum, piece.w), h: Math.max(minimum, piece.h) });
}

export function withoutPiece(plan: Plan, key: string): Plan {
  const isKept = (piece: Piece) => piece.key !== key;
  return { ...plan, tables: plan.tables.filter(isKept), decor: plan.decor.filter(isKept) };
}

function replacedOrAdded<Shape extends Piece>(pieces: Shape[], piece: Shape): Shape[] {
  const index = pieces.findIndex(({ key }) => key === piece.key);
  return index < 0 ? [...pieces, piece] : pieces.with(index, piece);
}

/** Adds the piece, or puts it in the place of the one that has its key. */
export function withPiece(plan: Plan, piece: Piece): Plan {
  const others = withoutPiece(plan, piece.key);
  return isTable(piece)
    ? { ...others, tables: replacedOrAdded(plan.tables, fitted(plan, piece)) }
    : { ...others, decor: replacedOrAdded(plan.decor, fitted(plan, piece)) };
}

export function newZone({ zones }: Plan): PlanZone {
  const nameOf = (n: number) => t("tessaron.floor.editor_name_zone", { n });
  const number = firstFreeNumber(zones.length + 1, (n) => zones.some(({ name }) => name === nameOf(n)));
  return { id: randomId("zone"), name: nameOf(number), ...DEFAULT_ZONE_SIZE };
}

export function withZone(plan: Plan, zone: PlanZone): Plan {
  return { ...plan, zones: plan.zones.map((each) => (each.id === zone.id ? zone : each)) };
}

/** What no longer fits is moved in, and shrunk if it has to be. */
export function withResizedZone(plan: Plan, zone: PlanZone): Plan {
  return piecesIn(plan, zone.id).reduce(withPiece, withPlacementsMoved(withZone(plan, zone), zone.id, zone));
}

/** Its tables, decor and cameras go to the first of the others. The last zone stays. */
export function withoutZone(plan: Plan, zoneId: string): Plan {
  const zones = plan.zones.filter(({ id }) => id !== zoneId);
  const [heir] = zones;
  if (!heir) return plan;
  return piecesIn(plan, zoneId)
    .map((piece) => ({ ...piece, zone: heir.id }))
    .reduce(withPiece, withPlacementsMoved({ ...plan, zones }, zoneId, heir));
}
