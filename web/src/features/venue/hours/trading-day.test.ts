import { expect, it } from "vitest";
import { weekProblems } from "@/parts/week-editor";
import { daypartProblems, uncoveredWindows } from "./trading-day";

const part = (id: string, start: string, end: string) => ({ id, start, end });

it("finds the gaps of the day, the one across midnight whole", () => {
  expect(uncoveredWindows([part("lunch", "12:00", "15:00"), part("dinner", "18:00", "23:00")])).toEqual([
    { start: "15:00", end: "18:00" },
    { start: "23:00", end: "12:00" },
  ]);
  expect(uncoveredWindows([part("day", "06:00", "22:00"), part("night", "22:00", "06:00")])).toEqual([]);
});

it("names what is wrong with dayparts and with a week", () => {
  expect(daypartProblems([part("a", "10:00", "10:00"), part("a", "9", "10:00")])).toEqual([
    "a starts and ends at the same minute",
    "a is listed twice",
    "a needs times as HH:MM",
  ]);
  expect(weekProblems([{ day: 4, open: "22:00", close: "02:00" }])).toEqual([]);
  expect(weekProblems([{ day: 4, open: "10:00", close: "10:00" }])).toEqual([
    "A day cannot open and close at the same minute",
    "Opening hours need at least one day the venue is open",
  ]);
});
