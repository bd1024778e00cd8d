import { expect, it } from "vitest";
import { minutesAndSeconds } from "./calendar";

it.each([
  [0, "0:00"],
  [5, "0:05"],
  [125, "2:05"],
  [3600, "60:00"],
])("write %i seconds as %s", (seconds, text) => {
  expect(minutesAndSeconds(seconds)).toBe(text);
});
