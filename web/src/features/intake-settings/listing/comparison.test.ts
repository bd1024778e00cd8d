import { describe, expect, it } from "vitest";
import { intervalsOfRanges } from "@/domain/external-order/listing-hours";
import { compareAsWritten, compareInZones, spanText } from "./comparison";

const week = (...ranges: [day: number, open: string, close: string][]) =>
  intervalsOfRanges(ranges.map(([day, open, close]) => ({ day, open, close })));

describe("a listing's week beside the venue's", () => {
  it("shows both offsets on the day the clocks go forward", () => {
    // Wednesday of the week that ends with Berlin's spring change, on Sunday 29 March 2026.
    const now = Date.parse("2026-03-25T12:00:00Z");
    const listing = week([6, "01:00", "05:00"]);
    const { days, start, end } = compareInZones(listing, listing, "Europe/Berlin", "Europe/Berlin", now);
    expect([start, end]).toEqual(["2026-03-23", "2026-03-29"]);
    const sunday = days[6];
    expect(sunday?.offsets).toEqual([60, 120]);
    expect(sunday?.listing.map((span) => spanText(span, sunday))).toEqual([
      "01:00–02:00 (UTC+01:00)",
      "03:00–05:00 (UTC+02:00)",
    ]);
    expect(days[0]?.offsets).toEqual([60]);
    expect(sunday?.excess).toBe(false);
  });

  it("carries hours past midnight into the next day, and finds the listing open where the venue is not", () => {
    const now = Date.parse("2026-06-10T12:00:00Z");
    const listing = week([4, "22:00", "02:00"]);
    const venue = week([4, "18:00", "23:00"]);
    const { days } = compareInZones(listing, venue, "Europe/Lisbon", "Europe/Lisbon", now);
    expect(days[4]?.listing.map((span) => spanText(span, days[4] ?? { offsets: [] }))).toEqual([
      "22:00–00:00",
    ]);
    expect(days[5]?.listing.map((span) => spanText(span, days[5] ?? { offsets: [] }))).toEqual([
      "00:00–02:00",
    ]);
    expect(days.map((day) => day.excess)).toEqual([false, false, false, false, true, true, false]);
  });

  it("reads the venue on its own clock, in the listing's clock time", () => {
    const now = Date.parse("2026-06-10T12:00:00Z");
    const hours = week([2, "09:00", "17:00"]);
    const { days } = compareInZones(hours, hours, "Europe/London", "Europe/Berlin", now);
    // Berlin's nine o'clock is London's eight.
    expect(days[2]?.venue.map((span) => spanText(span, days[2] ?? { offsets: [] }))).toEqual(["08:00–16:00"]);
    expect(days[2]?.excess).toBe(true);
    expect(days[2]?.differs).toBe(true);
  });

  it("compares the weeks as written without a zone of the listing's own", () => {
    const { days } = compareAsWritten(week([0, "10:00", "23:00"]), week([0, "10:00", "22:00"]));
    expect(days[0]).toMatchObject({ excess: true, differs: true });
    expect(days[1]).toMatchObject({ excess: false, differs: false });
  });
});
