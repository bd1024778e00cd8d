// How large the pickup board can draw its numbers so that every one of them is in view.

/** A tile is its number's line and a little air, in units of the number's size; so is the gap between tiles. */
const TILE_HEIGHT_EM = 1.45;
const GAP_EM = 0.2;
const DIGIT_EM = 0.62;
const TILE_SIDES_EM = 0.8;
/** The frame of a tile, above and below. */
const TILE_BORDER_PX = 4;

/** From this width of a half on, its numbers stand three abreast. */
const WIDE_HALF_PX = 580;

export interface NumberGrid {
  columns: number;
  /** The numbers' size in CSS pixels. */
  numberPx: number;
}

/**
 * The grid for `numbers` in a box of `widthPx` × `heightPx`: two columns, three when the half is wide, at
 * `largestPx` while they fit and smaller once they would run off the screen, where a guest could not see them.
 */
export function fitNumbers(
  numbers: readonly number[],
  { widthPx, heightPx, largestPx }: { widthPx: number; heightPx: number; largestPx: number },
): NumberGrid {
  const columns = widthPx >= WIDE_HALF_PX ? 3 : 2;
  const rows = Math.ceil(numbers.length / columns);
  if (rows === 0) return { columns, numberPx: largestPx };
  const digits = Math.max(2, ...numbers.map((number) => String(number).length));
  const byHeight = (heightPx - rows * TILE_BORDER_PX) / (rows * TILE_HEIGHT_EM + (rows - 1) * GAP_EM);
  const byWidth = widthPx / (columns * (digits * DIGIT_EM + TILE_SIDES_EM) + (columns - 1) * GAP_EM);
  return { columns, numberPx: Math.max(1, Math.floor(Math.min(largestPx, byHeight, byWidth))) };
}
