import { describe, expect, it } from "vitest";
import { laneRoom } from "./lane-room";

describe("the lanes' share of the board", () => {
  it.each([
    ["a busy lane grows by its cards", [24, 3, 3], ["24 1 0%", "3 1 0%", "3 1 0%"]],
    ["an empty lane keeps its heading alone", [24, 0, 3], ["24 1 0%", "none", "3 1 0%"]],
    ["one lane holds everything", [30, 0, 0], ["30 1 0%", "none", "none"]],
    ["an empty board shares alike", [0, 0, 0], ["1 1 0%", "1 1 0%", "1 1 0%"]],
  ])("%s", (_, counts, flex) => {
    expect(laneRoom(counts, 19, 0.75).map((room) => room.flex)).toEqual(flex);
  });

  it("keeps a lane with cards one whole card wide, or an even share of a row too narrow for that", () => {
    const [busy, empty] = laneRoom([1, 0, 2], 23, 0.75);
    expect(busy?.minWidth).toBe("min(24.25rem, calc((100% - 1.5rem) / 3))");
    expect(empty?.minWidth).toBeUndefined();
  });
});
