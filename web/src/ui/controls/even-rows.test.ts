import { expect, it } from "vitest";
import { evenRows } from "./even-rows";

it.each<[string, number[], number, number[] | undefined]>([
  ["all fit one row", [90, 60, 70], 220, undefined],
  ["three that do not, rather than two over one", [110, 70, 80], 250, [1, 1, 1]],
  ["four, two and two", [80, 80, 80, 80], 250, [2, 2]],
  ["five, three over two", [70, 70, 70, 70, 70], 300, [3, 2]],
  [
    "five where only two fit a row, rather than two, two and one",
    [100, 100, 100, 100, 100],
    250,
    [1, 1, 1, 1, 1],
  ],
  ["seven, three, two and two", [60, 60, 60, 60, 60, 60, 60], 200, [3, 2, 2]],
  ["six, by the widest of each row", [150, 40, 40, 40, 40, 40], 300, [2, 2, 2]],
  ["two that do not fit side by side", [200, 150], 300, [1, 1]],
  ["one, as it is", [400], 300, undefined],
])("%s", (_, widths, room, rows) => {
  expect(evenRows(widths, room)).toEqual(rows);
});
