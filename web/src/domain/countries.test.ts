import { describe, expect, it } from "vitest";
import { timeZoneLabel, timeZoneOptions } from "./countries";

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
