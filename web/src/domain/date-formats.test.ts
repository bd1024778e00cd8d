import { expect, test } from "vitest";
import { createDateFormatter } from "./date-formats";
import { upcomingHolidays, venueLocale } from "./venue/locale";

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
  // The time alone only where the instant falls on the venue's today, which is already the 15th there.
  expect(tbilisi.timeOrDateTime(LATE_EVENING, Date.parse("2026-03-14T12:00:00Z"))).toBe("15.03.2026 02:30");
  expect(tbilisi.timeOrDateTime(LATE_EVENING, Date.parse("2026-03-14T23:00:00Z"))).toBe("02:30");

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
  const { holidays } = venueLocale.parse(
    JSON.stringify({
      holidays: [
        { date: "2026-03-08", name: "First" },
        { date: "2026-02-30", name: "Never" },
        { date: "2026-03-03", closed: "yes" },
        { date: "2026-03-08", name: "Second", closed: true },
      ],
    }),
  );
  expect(holidays).toEqual([
    { date: "2026-03-03", name: "" },
    { date: "2026-03-08", name: "Second", closed: true },
  ]);
  expect(upcomingHolidays(holidays, "2026-03-03", 5).map(({ inDays }) => inDays)).toEqual([5]);
});

test("a date is typed as the venue writes it, and what is no date reads as none", () => {
  const american = createDateFormatter({ dateFormat: "MM/DD/YYYY", timeFormat: "12h" });
  const iso = createDateFormatter({ dateFormat: "YYYY-MM-DD", timeFormat: "24h" });
  expect([tbilisi.datePattern, american.datePattern, iso.datePattern]).toEqual([
    "DD.MM.YYYY",
    "MM/DD/YYYY",
    "YYYY-MM-DD",
  ]);
  expect.soft(tbilisi.parseCalendarDate("24.12.1990")).toBe("1990-12-24");
  expect.soft(tbilisi.parseCalendarDate(" 4.7.1990 ")).toBe("1990-07-04");
  expect.soft(american.parseCalendarDate("12/24/1990")).toBe("1990-12-24");
  expect.soft(iso.parseCalendarDate("1990-12-24")).toBe("1990-12-24");
  for (const typed of ["12/24/1990", "31.02.1990", "24.12.90", "24121990", "1990-12-24", ""]) {
    expect.soft(tbilisi.parseCalendarDate(typed), typed).toBeUndefined();
  }
  const system = createDateFormatter({ dateFormat: "system", timeFormat: "system" });
  expect(system.parseCalendarDate(system.calendarDate("1990-12-24"))).toBe("1990-12-24");
});
