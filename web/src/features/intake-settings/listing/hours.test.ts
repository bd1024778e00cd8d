import { expect, it } from "vitest";
import { windowsOfRanges } from "./hours";

it("sends a range past midnight as a window that closes the next day, Sunday's on Monday", () => {
  expect(
    windowsOfRanges([
      { day: 4, open: "22:00", close: "02:00" },
      { day: 6, open: "23:00", close: "01:00" },
      { day: 0, open: "09:00", close: "17:00" },
    ]),
  ).toEqual([
    { openingDay: "FRIDAY", openingTime: "22:00", closingDay: "SATURDAY", closingTime: "02:00" },
    { openingDay: "SUNDAY", openingTime: "23:00", closingDay: "MONDAY", closingTime: "01:00" },
    { openingDay: "MONDAY", openingTime: "09:00", closingDay: "MONDAY", closingTime: "17:00" },
  ]);
});
