import { describe, expect, it } from "vitest";
import { fetchIntervalMs, gridLayout, refreshIntervalMs, resolutionLabel, tileAspect } from "./grid";
import { pageHoldMs, wallPages } from "./wall";

describe("a wall of pictures", () => {
  it.each([
    [1, 1000, 1000],
    [6, 1000, 2000],
    [7, 1167, 2334],
    [12, 2000, 4000],
  ])("refreshes %i cameras every %i ms and fetches each at most every %i ms", (count, grid, fetch) => {
    expect(refreshIntervalMs(count)).toBe(grid);
    expect(fetchIntervalMs(count)).toBe(fetch);
  });

  it("lays four 16:9 tiles in a row when the area is wide and low, and two by two when it is square", () => {
    expect(gridLayout(4, 2000, 300)).toMatchObject({ columns: 4, rows: 1 });
    expect(gridLayout(4, 1000, 1000)).toMatchObject({ columns: 2, rows: 2 });
  });

  it("gives a tie between layouts of equal tile area to the one with fewer rows", () => {
    // Two square tiles fill a square exactly as one column or one row would; one row wins.
    const layout = gridLayout(2, 212, 212, 1);
    expect(layout).toMatchObject({ columns: 2, rows: 1 });
  });

  it("has no tile size for an empty grid or area", () => {
    expect(gridLayout(0, 800, 600)).toEqual({ columns: 1, rows: 1 });
    expect(gridLayout(3, 0, 600)).toEqual({ columns: 1, rows: 1 });
  });

  it("takes the most frequent aspect of the loaded pictures, the first seen on a tie, else 16:9", () => {
    expect(tileAspect([4 / 3, 16 / 9, 1.7778, undefined])).toBeCloseTo(16 / 9);
    expect(tileAspect([4 / 3, 16 / 9])).toBeCloseTo(4 / 3);
    expect(tileAspect([])).toBeCloseTo(16 / 9);
  });

  it.each([
    [3840, 2160, "4K"],
    [2560, 1440, "2K"],
    [1920, 1080, "1080p"],
    [1280, 720, "720p"],
    [640, 480, "640×480"],
  ])("names %i × %i %s", (width, height, label) => {
    expect(resolutionLabel(width, height)).toBe(label);
  });

  it("names 720p video by its size", () => {
    expect(resolutionLabel(1280, 720, false)).toBe("1280×720");
  });

  it("turns pages only when rotating with more cameras than a page holds", () => {
    const cameras = ["a", "b", "c", "d", "e"];
    expect(wallPages(cameras, { rotate: false, pageSize: 2 })).toEqual([cameras]);
    expect(wallPages(cameras, { rotate: true, pageSize: 0 })).toEqual([cameras]);
    expect(wallPages(cameras, { rotate: true, pageSize: 5 })).toEqual([cameras]);
    expect(wallPages(cameras, { rotate: true, pageSize: 2 })).toEqual([["a", "b"], ["c", "d"], ["e"]]);
    expect(pageHoldMs(3)).toBe(5000);
    expect(pageHoldMs(20)).toBe(20_000);
  });
});
