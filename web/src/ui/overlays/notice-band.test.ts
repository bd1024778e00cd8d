import { expect, test } from "vitest";
import { BAND_GAP_PX, type BandRect, clearanceOf } from "./notice-band";

const BAND: BandRect = { top: 80, bottom: 155, left: 449, right: 917 };
const box = (top: number, bottom: number, left: number, right: number) => ({ top, bottom, left, right });

test.each<[string, BandRect | undefined, BandRect[], number]>([
  ["no notice", undefined, [box(90, 140, 500, 600)], 0],
  ["a control under the notice", BAND, [box(90, 140, 500, 600)], 155 + BAND_GAP_PX - 72],
  ["controls only beside it", BAND, [box(90, 140, 957, 1100), box(90, 140, 260, 440)], 0],
  ["controls only below it", BAND, [box(160, 200, 500, 600)], 0],
  ["a control that ends where it begins", BAND, [box(30, 80, 500, 600)], 0],
])("how far a part starting at 72 px moves down: %s", (_, band, controls, clearance) => {
  expect(clearanceOf(band, 72, controls)).toBe(clearance);
});
