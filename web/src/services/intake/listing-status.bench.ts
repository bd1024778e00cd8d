// The listing statuses and the open check over 50 listings, as a screen recomputes them every minute:
// npx vitest bench --run web/src/services/intake/listing-status.bench.ts

import { bench, describe } from "vitest";
import type { ListingRecord } from "../order-bridge/bridge-client";
import { headlineOf, listingRows, type StatusInputs, severityOf, tallyOf } from "./listing-status";
import { openCheckItems } from "./open-check";

const DAYS = ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"];
const PLATFORMS = ["wolt", "bolt", "glovo", "ubereats", "deliveroo"];
const NOW = Date.parse("2026-03-29T10:30:00Z");

function listing(index: number): ListingRecord {
  return {
    platform: PLATFORMS[index % PLATFORMS.length] ?? "wolt",
    venueName: `Venue ${index}`,
    enabled: index % 17 !== 0,
    venueCapabilities: { closureDurations: ["today", "indefinite"] },
    status: {
      isOpen: index % 3 !== 0,
      isOnline: true,
      fetchedAt: new Date(NOW - (index % 5) * 3_600_000).toISOString(),
      // Windows past midnight, on the day a clock goes forward.
      openingTimes: DAYS.map((day, weekday) => ({
        openingDay: day,
        openingTime: "11:00",
        closingDay: DAYS[(weekday + 1) % 7],
        closingTime: "01:30",
      })),
    },
  };
}

const venues = 10;
const inputs: StatusInputs = {
  venueMap: Array.from({ length: venues }, (_, index) => ({
    bridgeVenueId: `v${index}`,
    brands: ["house"],
    fallbackBrand: "house",
  })),
  platformVenues: Object.fromEntries(
    Array.from({ length: venues }, (_, venue) => [
      `v${venue}`,
      Array.from({ length: 5 }, (_, index) => listing(venue * 5 + index)),
    ]),
  ),
  platformVenuesAsOf: {},
  platformVenueErrors: {},
  venueAlerts: {},
  streams: Object.fromEntries(Array.from({ length: venues }, (_, index) => [`v${index}`, "live" as const])),
  credentialRejected: false,
  sentHours: {},
  zoneOfListing: (_, platform) => (platform === "bolt" ? "Europe/Tallinn" : undefined),
  venueZone: "Europe/Lisbon",
  venueHours: [0, 1, 2, 3, 4, 5, 6].map((day) => ({ day, open: "08:00", close: "23:00" })),
  nowMs: NOW,
};

describe("50 listings", () => {
  bench("statuses, tally and headline", () => {
    const tally = tallyOf(listingRows(inputs));
    headlineOf(tally);
    severityOf(tally);
  });

  bench("the open check", () => {
    openCheckItems(listingRows(inputs), {}, "2026-03-29", NOW);
  });
});
