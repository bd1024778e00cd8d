import { describe, expect, it } from "vitest";
import { milliOf, oneMorePack } from "./keyed-quantity";

describe("a quantity keyed in on the phone", () => {
  it.each([
    [{ typed: "0.35" }, 350],
    [{ typed: "3", packMilli: 6000 }, 18_000],
    [{ typed: "", packMilli: 6000 }, undefined],
    [{ typed: "1.2.3" }, undefined],
  ])("%j is %s thousandths", (quantity, milli) => {
    expect(milliOf(quantity)).toBe(milli);
  });

  it("counts scanned packs on, and starts again at one when units had been keyed in", () => {
    expect(oneMorePack({ typed: "2", packMilli: 6000 }, 6000)).toEqual({ typed: "3", packMilli: 6000 });
    expect(oneMorePack({ typed: "4" }, 6000)).toEqual({ typed: "1", packMilli: 6000 });
    expect(oneMorePack(undefined, 6000)).toEqual({ typed: "1", packMilli: 6000 });
  });
});
