import { describe, expect, it } from "vitest";
import { listingPrepMinutes } from "./listing-prep";

const now = Date.parse("2026-03-14T12:00:00Z");
const auto = JSON.stringify({
  enabled: false,
  prepTimeMinutes: 15,
  listings: { "v1::wolt": { enabled: true, prepTimeMinutes: 25 } },
});
const busy = {
  "v1/wolt": { bridgeVenueId: "v1", platform: "wolt", delayMinutes: 10, until: "2026-03-14T12:30:00Z" },
};

describe("the prep time a station's Accept promises", () => {
  it.each<[string, string | undefined, unknown, string, number]>([
    ["the venue's default", undefined, undefined, "bolt", 15],
    ["the listing's own", auto, undefined, "wolt", 25],
    ["the listing's own while the kitchen is busy", auto, busy, "wolt", 35],
    ["the venue's where another listing is busy", auto, busy, "bolt", 15],
  ])("%s", (_, text, stored, platform, minutes) => {
    expect(listingPrepMinutes(text, stored, { bridgeVenueId: "v1", platform }, now)).toBe(minutes);
  });
});
