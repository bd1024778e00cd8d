import { expect, test } from "vitest";
import { minuteOf } from "../calendar";
import { evaluateOpeningHours, isWithinRanges, readOpeningHours } from "./opening-hours";
import { venue } from "./settings";

const [MONDAY, THURSDAY, FRIDAY, SATURDAY] = ["2026-03-09", "2026-03-12", "2026-03-13", "2026-03-14"];

const WEEK = readOpeningHours([
  { day: 4, open: "18:00", close: "02:00" },
  { day: 4, open: "11:00", close: "15:00" },
  { day: 5, open: "05:00", close: "12:00" },
  { day: 3, open: "10:00", close: "10:00" },
  { day: 0, open: "06:00", close: "00:00" },
  { day: 1, open: "00:00", close: "03:00" },
]);

test.each([
  [FRIDAY, "09:00", { phase: "before", at: "11:00", elapsed: 0, total: 720 }],
  [FRIDAY, "14:00", { phase: "open", inMinutes: 60, lastOfDay: false, elapsed: 180 }],
  [FRIDAY, "15:00", { phase: "break", at: "18:00", elapsed: 240 }],
  [FRIDAY, "01:30", { phase: "open", inMinutes: 30, lastOfDay: true, elapsed: 690 }],
  [FRIDAY, "02:00", { phase: "after", elapsed: 720 }],
  [FRIDAY, "05:30", { phase: "open", inMinutes: 390, elapsed: 30 }],
  [SATURDAY, "06:00", { phase: "open", inMinutes: 360, elapsed: 60 }],
  [THURSDAY, "10:00", { phase: "closed", total: 0 }],
  [MONDAY, "23:00", { phase: "open", inMinutes: undefined }],
])("on business date %s at %s", (date, time, standing) => {
  expect(evaluateOpeningHours(WEEK, date, minuteOf(time) ?? 0, 6)).toMatchObject(standing);
});

test("a range past midnight holds the small hours of the next weekday", () => {
  expect([isWithinRanges(WEEK, 5, 119), isWithinRanges(WEEK, 5, 120), isWithinRanges(WEEK, 4, 60)]).toEqual([
    true,
    false,
    false,
  ]);
});

test("a rollover at midnight is kept, and the small hours then belong to the new date", () => {
  expect(["0", "7", "", "x", "24"].map((text) => venue.rolloverHour.parse(text))).toEqual([0, 7, 6, 6, 6]);
  expect(evaluateOpeningHours(WEEK, SATURDAY, minuteOf("01:00") ?? 0, 0)).toMatchObject({
    phase: "open",
    inMinutes: 60,
  });
  expect(evaluateOpeningHours(WEEK, SATURDAY, minuteOf("01:00") ?? 0, 6)).toMatchObject({ phase: "after" });
});
