import { describe, expect, it } from "vitest";
import {
  countryCodes,
  isTimeZoneOf,
  mainTimeZoneOf,
  timeZoneLabel,
  timeZoneOptions,
  timeZonesOf,
} from "./countries";
import { MAIN_TIME_ZONES } from "./main-time-zones";

describe("a time zone as the pickers show it", () => {
  it.each([
    ["Europe/Berlin", "de", undefined, "Berlin, Deutschland · Mitteleuropäische Zeit"],
    ["Europe/Berlin", "de", "DE", "Berlin · Mitteleuropäische Zeit"],
    ["Europe/Vienna", "de", "DE", "Österreich · Mitteleuropäische Zeit"],
    ["Europe/Vienna", "de", "AT", "Mitteleuropäische Zeit"],
    ["America/Los_Angeles", "en", "PT", "Los Angeles, United States · Pacific Time"],
    ["UTC", "fr", "FR", "temps universel coordonné"],
    ["Mars/Olympus_Mons", "de", undefined, "Mars/Olympus Mons"],
  ])("%s in %s, for a venue in %s, reads %j", (zone, language, country, label) => {
    expect(timeZoneLabel(zone, language, country)).toBe(label);
  });

  it("keeps the identifier as the value, with the country's own zones first", () => {
    const [first, ...rest] = timeZoneOptions("AT", undefined, "de");
    expect(first).toEqual({ value: "Europe/Vienna", label: "Mitteleuropäische Zeit" });
    expect(rest.map(({ value }) => value)).toContain("UTC");
  });
});

describe("the zone suggested for a country", () => {
  const several = countryCodes().filter((country) => timeZonesOf(country).length > 1);

  it.each(several)("%s, of several zones, has a main one among its own", (country) => {
    const main = mainTimeZoneOf(country);
    expect(main).toBeDefined();
    expect(timeZonesOf(country)).toContain(main);
  });

  it.each(Object.entries(MAIN_TIME_ZONES))(
    "the table's %s names a zone of that country: %s",
    (country, zone) => {
      if (timeZonesOf(country).length > 0) expect(isTimeZoneOf(country, zone)).toBe(true);
    },
  );

  it.each([
    ["DE", "Europe/Berlin"],
    ["ES", "Europe/Madrid"],
    ["US", "America/New_York"],
    ["RU", "Europe/Moscow"],
    ["AT", "Europe/Vienna"],
    ["GE", "Asia/Tbilisi"],
    ["", undefined],
    ["XX", undefined],
  ])("%j suggests %s", (country, zone) => {
    expect(mainTimeZoneOf(country)).toBe(zone);
  });
});
