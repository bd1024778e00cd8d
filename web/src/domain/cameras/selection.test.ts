import { describe, expect, it } from "vitest";
import { applySelection, groupByArea, readSelection, selectionOf, tickedBy } from "./selection";
import type { CameraEntry } from "./settings";

const camera = (id: string, area?: string): CameraEntry => ({
  id,
  providerId: "cp_1",
  externalId: id,
  name: id,
  quality: "high",
  ...(area && { area }),
});
const registry = [camera("door", "Bar"), camera("till"), camera("hall", "Terrace"), camera("tap", "Bar")];

describe("which cameras this device shows", () => {
  it.each([
    [undefined, { kind: "all" }],
    ["not json", { kind: "all" }],
    ['{"kind":"area"}', { kind: "all" }],
    ['{"kind":"custom","ids":[1]}', { kind: "all" }],
    ['{"kind":"area","area":"Bar"}', { kind: "area", area: "Bar" }],
    ['{"kind":"custom","ids":["till"]}', { kind: "custom", ids: ["till"] }],
  ])("reads %s", (text, selection) => {
    expect(readSelection(text)).toEqual(selection);
  });

  it("keeps the cameras of an area, the unfiled ones for the empty area, and chosen ones in registry order", () => {
    const ids = (selection: Parameters<typeof applySelection>[1]) =>
      applySelection(registry, selection).map(({ id }) => id);
    expect(ids({ kind: "area", area: " Bar " })).toEqual(["door", "tap"]);
    expect(ids({ kind: "area", area: "" })).toEqual(["till"]);
    expect(ids({ kind: "area", area: "Gone" })).toEqual([]);
    expect(ids({ kind: "custom", ids: ["tap", "door", "removed"] })).toEqual(["door", "tap"]);
  });

  it("groups by area in order of first appearance, the unfiled last", () => {
    expect(groupByArea(registry).map(({ area, cameras }) => [area, cameras.length])).toEqual([
      ["Bar", 2],
      ["Terrace", 1],
      ["", 1],
    ]);
  });

  it("stores all when every camera is ticked, else the ticked ones in registry order", () => {
    expect(selectionOf(registry, new Set(["door", "till", "hall", "tap"]))).toEqual({ kind: "all" });
    expect(selectionOf(registry, new Set(["tap", "door"]))).toEqual({ kind: "custom", ids: ["door", "tap"] });
    expect([...tickedBy(registry, { kind: "area", area: "Terrace" })]).toEqual(["hall"]);
  });
});
