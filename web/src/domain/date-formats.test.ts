import { expect, test } from "vitest";
import { createDateFormatter } from "./date-formats";
import { readHolidays, upcomingHolidays } from "./venue/locale";

const LATE_EVENING = "2026-03-14T22:30:00Z";
const tbilisi = createDateFormatter({
  dateFormat: "DD.MM.YYYY",
  timeFormat: "24h",
  timeZone: "Asia/Tbilisi",
});

test("every form of an instant is in the venue's zone", () => {
  expect(tbilisi.dateTime(LATE_EVENING)).toBe("15.03.2026 02:30");
  expect(tbilisi.date(LATE_EVENING)).toBe("15.03.2026");
  expect(tbilisi.wallClock(new Date(LATE_EVENING))).toMatchObject({ weekday: 6, minute: 150 });
  expect(tbilisi.relativeDay(LATE_EVENING, Date.parse("2026-03-14T12:00:00Z"))).toBe("tomorrow");

  const chicago = createDateFormatter({
    dateFormat: "MM/DD/YYYY",
    timeFormat: "12h",
    timeZone: "America/Chicago",
  });
  expect(chicago.dateTime(LATE_EVENING)).toMatch(/^03\/14\/2026 05:30\sPM$/);
  expect(chicago.calendarDateWithWeekday("2026-03-01", "en")).toBe("Sun 03/01/2026");
});

test("what is no instant says so, and an unknown zone is no crash", () => {
  for (const instant of [
    "",
    null,
    "0000-00-00",
    "0000-00-00 00:00:00",
    "undefined",
    "1969-12-31T00:00:00Z",
  ]) {
    expect(tbilisi.dateTime(instant)).toBe("Invalid Date");
  }
  const lost = createDateFormatter({ dateFormat: "YYYY-MM-DD", timeFormat: "24h", timeZone: "Mars/Olympus" });
  expect(lost.date(LATE_EVENING)).toMatch(/^2026-03-1[45]$/);
});

test("holidays are real days, one a date, in order", () => {
  const holidays = readHolidays([
    { date: "2026-03-08", name: "First" },
    { date: "2026-02-30", name: "Never" },
    { date: "2026-03-03", closed: "yes" },
    { date: "2026-03-08", name: "Second", closed: true },
  ]);
  expect(holidays).toEqual([
    { date: "2026-03-03", name: "" },
    { date: "2026-03-08", name: "Second", closed: true },
  ]);
  expect(upcomingHolidays(holidays, "2026-03-03", 5).map(({ inDays }) => inDays)).toEqual([5]);
});
