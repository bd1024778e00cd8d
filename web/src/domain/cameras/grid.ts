// The arithmetic of a wall of camera pictures: how often it refreshes, how its tiles are laid out and how a
// picture's size is named.

export const GRID_GAP_PX = 12;
const SIXTEEN_NINE = 16 / 9;

/** A grid of n cameras: up to six refresh every second, twelve every two seconds. */
export function refreshIntervalMs(count: number): number {
  return Math.max(1000, Math.ceil((count / 6) * 1000));
}

/** How often the master fetches each of n watched cameras, at most. */
export function fetchIntervalMs(count: number): number {
  return Math.max(1000, Math.ceil((count / 3) * 1000));
}

/** "4K", "2K", "1080p", then "720p" unless `with720` is off, else width × height. */
export function resolutionLabel(width: number, height: number, with720 = true): string {
  if (width >= 3840) return "4K";
  if (width >= 2560) return "2K";
  if (width >= 1920) return "1080p";
  if (with720 && width >= 1280) return "720p";
  return `${width}×${height}`;
}

/** The most frequent of the loaded pictures' aspects, rounded to two decimals; the first seen wins a tie. */
export function tileAspect(aspects: readonly (number | undefined)[]): number {
  const counts = new Map<number, { count: number; aspect: number }>();
  let best: { count: number; aspect: number } | undefined;
  for (const aspect of aspects) {
    if (!aspect || !Number.isFinite(aspect) || aspect <= 0) continue;
    const key = Math.round(aspect * 100) / 100;
    const entry = counts.get(key) ?? { count: 0, aspect };
    entry.count += 1;
    counts.set(key, entry);
    if (!best || entry.count > best.count) best = entry;
  }
  return best?.aspect ?? SIXTEEN_NINE;
}

export interface GridLayout {
  columns: number;
  rows: number;
  /** None for an empty grid or area. */
  tile?: { width: number; height: number };
}

/** The column count that gives n tiles of `aspect` the largest area in width × height; fewer rows win a tie. */
export function gridLayout(count: number, width: number, height: number, aspect = SIXTEEN_NINE): GridLayout {
  let best: (GridLayout & { area: number; tile: { width: number; height: number } }) | undefined;
  if (count > 0 && width > 0 && height > 0) {
    for (let columns = 1; columns <= count; columns++) {
      const rows = Math.ceil(count / columns);
      const cellWidth = (width - GRID_GAP_PX * (columns - 1)) / columns;
      const cellHeight = (height - GRID_GAP_PX * (rows - 1)) / rows;
      if (cellWidth <= 0 || cellHeight <= 0) continue;
      const tileWidth = Math.min(cellWidth, cellHeight * aspect);
      const tile = { width: tileWidth, height: tileWidth / aspect };
      const area = tile.width * tile.height;
      const better =
        !best ||
        area > best.area * 1.0001 ||
        (area >= best.area * 0.9999 && area <= best.area * 1.0001 && rows < best.rows);
      if (better) best = { columns, rows, tile, area };
    }
  }
  return best ? { columns: best.columns, rows: best.rows, tile: best.tile } : { columns: 1, rows: 1 };
}

/** A picture is stale when it is older than this. */
export const STALE_AFTER_MS = 5000;
