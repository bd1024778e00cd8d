// Which cameras this device shows: all of them, those of one area, or a chosen few. Each web view keeps one
// selection, which the Cameras screen and the camera wall share.

import type { CameraEntry } from "./settings";

const SELECTION_KEY = "tessaron.cameras.wall";

export type WallSelection =
  { kind: "all" } | { kind: "area"; area: string } | { kind: "custom"; ids: string[] };

export const ALL: WallSelection = { kind: "all" };

/** Anything missing, unreadable or of another shape reads as all. */
export function readSelection(text: string | null | undefined): WallSelection {
  if (!text) return ALL;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return ALL;
  }
  if (typeof value !== "object" || value === null) return ALL;
  const { kind, area, ids } = value as Record<string, unknown>;
  if (kind === "area" && typeof area === "string") return { kind, area };
  if (kind === "custom" && Array.isArray(ids) && ids.every((id) => typeof id === "string")) {
    return { kind, ids: [...ids] };
  }
  return ALL;
}

export function loadSelection(storage: Pick<Storage, "getItem"> = localStorage): WallSelection {
  try {
    return readSelection(storage.getItem(SELECTION_KEY));
  } catch {
    return ALL;
  }
}

export function storeSelection(selection: WallSelection, storage: Pick<Storage, "setItem"> = localStorage) {
  try {
    storage.setItem(SELECTION_KEY, JSON.stringify(selection));
  } catch {
    // A web view without storage forgets the choice with the page.
  }
}

const areaOf = (camera: CameraEntry) => camera.area?.trim() ?? "";

/** The registry's cameras that a selection keeps, in registry order. The empty area is the unfiled cameras. */
export function applySelection(registry: readonly CameraEntry[], selection: WallSelection): CameraEntry[] {
  if (selection.kind === "area") return registry.filter((camera) => areaOf(camera) === selection.area.trim());
  if (selection.kind === "custom") {
    const chosen = new Set(selection.ids);
    return registry.filter((camera) => chosen.has(camera.id));
  }
  return [...registry];
}

export interface AreaGroup {
  /** Empty for the cameras without an area, which come last. */
  area: string;
  cameras: CameraEntry[];
}

/** The areas in order of first appearance, then the unfiled cameras; no group is empty. */
export function groupByArea(registry: readonly CameraEntry[]): AreaGroup[] {
  const groups = new Map<string, CameraEntry[]>();
  for (const camera of registry) {
    const area = areaOf(camera);
    if (area) groups.set(area, [...(groups.get(area) ?? []), camera]);
  }
  const unfiled = registry.filter((camera) => !areaOf(camera));
  return [
    ...[...groups].map(([area, cameras]) => ({ area, cameras })),
    ...(unfiled.length > 0 ? [{ area: "", cameras: unfiled }] : []),
  ];
}

/** What ticking `ids` stores: all when every camera is ticked, else those ids in registry order. */
export function selectionOf(registry: readonly CameraEntry[], ids: ReadonlySet<string>): WallSelection {
  const ticked = registry.filter((camera) => ids.has(camera.id)).map((camera) => camera.id);
  return ticked.length === registry.length ? ALL : { kind: "custom", ids: ticked };
}

/** The ids that a chooser opens with ticked. */
export function tickedBy(registry: readonly CameraEntry[], selection: WallSelection): Set<string> {
  return new Set(applySelection(registry, selection).map((camera) => camera.id));
}
