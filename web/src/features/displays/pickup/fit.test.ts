import { describe, expect, it } from "vitest";
import { fitNumbers } from "./fit";

const numbers = (count: number, first = 100) => Array.from({ length: count }, (_, at) => first + at);
const TILE_EM = 1.45;
const GAP_EM = 0.2;

/** How tall the grid is drawn, as the board lays it out. */
const drawnHeight = (count: number, { columns, numberPx }: { columns: number; numberPx: number }) => {
  const rows = Math.ceil(count / columns);
  return rows * (TILE_EM * numberPx + 4) + (rows - 1) * GAP_EM * numberPx;
};

describe("how large the pickup board draws its numbers", () => {
  it("keeps its usual size while the numbers fit, three abreast on a wide half", () => {
    expect(fitNumbers(numbers(5), { widthPx: 900, heightPx: 900, largestPx: 100 })).toEqual({
      columns: 3,
      numberPx: 100,
    });
    expect(fitNumbers([], { widthPx: 400, heightPx: 600, largestPx: 60 })).toEqual({
      columns: 2,
      numberPx: 60,
    });
  });

  it.each([
    ["a television's half", 900, 880, 40],
    ["a small screen's half", 600, 560, 30],
    ["a portrait half", 400, 380, 24],
  ])("shrinks them on %s so that every one of %i numbers stays in view", (_, widthPx, heightPx, count) => {
    const grid = fitNumbers(numbers(count), { widthPx, heightPx, largestPx: 100 });
    expect(grid.numberPx).toBeLessThan(100);
    expect(drawnHeight(count, grid)).toBeLessThanOrEqual(heightPx);
  });

  it("leaves long numbers room in their column", () => {
    const grid = fitNumbers([1234, 5678], { widthPx: 400, heightPx: 2000, largestPx: 200 });
    const column = (400 - GAP_EM * grid.numberPx) / grid.columns;
    expect(4 * 0.62 * grid.numberPx).toBeLessThan(column);
  });
});
