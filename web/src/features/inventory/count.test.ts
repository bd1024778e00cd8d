import { describe, expect, it } from "vitest";
import { countOf } from "./count";

describe("a stocktake row", () => {
  it.each([
    [{ loose: "", packs: "" }, 6000, { state: "blank" }],
    [{ loose: " 0 ", packs: "" }, null, { state: "counted", milli: 0 }],
    [{ loose: "1,5", packs: "2" }, 6000, { state: "counted", milli: 13500 }],
    [{ loose: "", packs: "3" }, 6000, { state: "counted", milli: 18000 }],
    [{ loose: "-1", packs: "" }, null, { state: "not_ready", wrong: "loose" }],
    [{ loose: "abc", packs: "" }, null, { state: "not_ready", wrong: "loose" }],
    [{ loose: "1", packs: "1.5" }, 6000, { state: "not_ready", wrong: "packs" }],
    // A unit without packs ignores a stale packs field.
    [{ loose: "2", packs: "x" }, null, { state: "counted", milli: 2000 }],
  ])("%j of packs of %s is %j", (entry, packMilli, state) => {
    expect(countOf(entry, packMilli)).toEqual(state);
  });
});
