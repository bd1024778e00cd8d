import { expect, test } from "vitest";
import type { ReportDayRow, ReportItemRow } from "@/native/bindings.gen";
import { axisTicks, weekdayAverages } from "./figures";
import { durationText } from "./formats";
import { chartedDates, rollingRange } from "./range";
import { marginOfSales } from "./sales/items";
import { roomHours } from "./service/room-hours";
import { daysOf, daysToAverage } from "./trends/days";

test.each([
  ["yesterday", "2026-03-01", "2026-03-01"],
  ["last7", "2026-02-24", "2026-03-02"],
  ["last30", "2026-02-01", "2026-03-02"],
  ["month", "2026-03-01", "2026-03-02"],
] as const)("%s on the 2nd of March", (preset, from, to) => {
  expect(rollingRange(preset, "2026-03-02")).toEqual({ preset, from, to });
});

test("a long range is charted by its last 400 days, and a reversed one not at all", () => {
  const dates = chartedDates({ from: "2024-01-01", to: "2026-03-02" });
  expect([dates.length, dates.at(-1)]).toEqual([400, "2026-03-02"]);
  expect(chartedDates({ from: "2026-03-09", to: "2026-03-02" })).toEqual([]);
});

test("an axis counts in round whole steps and reaches the highest bar", () => {
  expect([0, 2.4, 37.5, 260].map(axisTicks)).toEqual([
    [0, 1],
    [0, 1, 2, 3],
    [0, 10, 20, 30, 40],
    [0, 100, 200, 300],
  ]);
});

test("durations round to the minute before they become hours", () => {
  expect([59, 89, 3569, 3570, 3900].map(durationText)).toEqual(["59s", "1m", "59m", "1h 00m", "1h 05m"]);
});

test("a weekday's average leaves out holidays and days on which the venue stayed shut", () => {
  const mondays = [
    { businessDate: "2026-03-02", grossMinor: 100 },
    { businessDate: "2026-03-09", grossMinor: 900 },
  ] as ReportDayRow[];
  const days = daysOf({ from: "2026-03-02", to: "2026-03-10" }, mondays, [
    { date: "2026-03-09", name: "Fair" },
  ]);
  const hours = [0, 1].map((day) => ({ day, open: "08:00", close: "16:00" }));
  const means = (withoutHolidays: boolean) => {
    const counted = daysToAverage(days, hours, withoutHolidays);
    const values = counted.map((day) => ({ date: day.businessDate, value: day.grossMinor }));
    return weekdayAverages(values, [0, 1, 6]).map(({ mean }) => mean);
  };
  expect(means(true)).toEqual([100, 0, null]);
  expect(means(false)).toEqual([500, 0, null]);
});

test("returns come off both sides of the margin", () => {
  const row = {
    costedLines: 2,
    costMinor: 400,
    costedNetMinor: 1000,
    returnedCostMinor: 100,
  } as ReportItemRow;
  expect(marginOfSales([{ ...row, returnedCostedNetMinor: 250 }])).toMatchObject({
    marginMinor: 450,
    percent: "60.0",
  });
  expect(marginOfSales([{ ...row, returnedCostedNetMinor: 1000 }]).percent).toBeUndefined();
});

test("the room is charted while it is open, past midnight too, and whenever somebody sat in it", () => {
  const hours = roomHours([{ hour: 15, peakGuests: 0, peakOrders: 1 }], 6, [
    { day: 4, open: "22:30", close: "02:00" },
  ]);
  expect(hours.map(({ hour }) => hour)).toEqual([15, 22, 23, 0, 1]);
});
