// How the lanes side by side share the board's width: by the cards that each holds, so that a busy lane shows
// them several abreast while an empty one keeps no more than its heading.

import type { CSSProperties } from "react";

/** Beside a lane's cards: the room kept at its end and the scroll bar of a lane that scrolls, in rem. */
const LANE_EDGE_REM = 1.25;

/**
 * Each lane's share of a row whose lanes stand `gapRem` apart, in the lanes' order. A lane with cards grows by
 * their number, never below one whole card, unless the row is too narrow for one card in every lane, when no
 * lane has less than an even share; an empty lane is as wide as its heading. While every lane is empty they share
 * alike.
 */
export function laneRoom(cardCounts: readonly number[], cardRem: number, gapRem: number): CSSProperties[] {
  const empty = cardCounts.every((count) => count === 0);
  const lanes = cardCounts.length;
  const evenShare = `calc((100% - ${(lanes - 1) * gapRem}rem) / ${lanes})`;
  const least = `min(${cardRem + LANE_EDGE_REM}rem, ${evenShare})`;
  return cardCounts.map((count) =>
    empty || count > 0 ? { flex: `${empty ? 1 : count} 1 0%`, minWidth: least } : { flex: "none" },
  );
}
