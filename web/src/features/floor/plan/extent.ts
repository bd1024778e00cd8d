// How much sheet a zone needs.

import type { Box, Size } from "./plan";

/** The zone's size, or more where something stands outside it, as a long list of unplaced tables does. */
export function extentOf(zone: Size, pieces: Box[]): Size {
  return {
    w: Math.max(zone.w, ...pieces.map(({ x, w }) => x + w)),
    h: Math.max(zone.h, ...pieces.map(({ y, h }) => y + h)),
  };
}
