import { describe, expect, it } from "vitest";
import { boundQueue } from "./players";
import { clampPan, clampZoom, visiblePart, wheelZoom } from "./zoom";

describe("the live view", () => {
  it("cuts a queue past 60 pieces back to the newest 30", () => {
    const pieces = Array.from({ length: 61 }, (_, index) => index);
    expect(boundQueue(pieces.slice(0, 60))).toHaveLength(60);
    expect(boundQueue(pieces)).toEqual(pieces.slice(31));
  });

  it("zooms between 1 and 6, and pans no further than the zoom lets the picture move", () => {
    expect([clampZoom(0.2), clampZoom(7), wheelZoom(1, -100), wheelZoom(1, 100)]).toEqual([1, 6, 1.3, 1]);
    const size = { width: 800, height: 400 };
    expect(clampPan({ x: 900, y: -900 }, size, 2)).toEqual({ x: 400, y: -200 });
    expect(clampPan({ x: 50, y: 10 }, size, 1)).toEqual({ x: 0, y: 0 });
    // Moved fully right at twice the size, the left half is what shows.
    expect(visiblePart({ x: 400, y: 0 }, size, 2)).toEqual({ left: 0, top: 0.25, side: 0.5 });
  });
});
