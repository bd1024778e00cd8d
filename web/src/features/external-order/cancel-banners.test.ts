import { describe, expect, it } from "vitest";
import { storeSince } from "./cancel-banners";

const cancel = { displayCode: "B7", at: "2026-03-14T12:00:00Z", platformBrand: null };
const alert = (status: string, detectedAt: string) => ({
  "v1/bolt": { platform: "bolt", kind: "venue_online", status, detectedAt },
});
const listed = (isOpen: boolean, fetchedAt: string) => ({
  v1: [{ platform: "bolt", status: { isOpen, fetchedAt } }],
});

describe("whether a store is open again after the platform's cancel", () => {
  it.each<[string, Parameters<typeof storeSince>[0], string]>([
    [
      "nothing heard since",
      { venueAlerts: alert("recovered", "2026-03-14T11:00:00Z"), platformVenues: {} },
      "unknown",
    ],
    [
      "a recovery since",
      { venueAlerts: alert("recovered", "2026-03-14T12:05:00Z"), platformVenues: {} },
      "open",
    ],
    [
      "an informational alert only",
      { venueAlerts: alert("info", "2026-03-14T12:05:00Z"), platformVenues: {} },
      "unknown",
    ],
    [
      "a closed status since",
      { venueAlerts: {}, platformVenues: listed(false, "2026-03-14T12:01:00Z") },
      "closed",
    ],
    [
      "the newer of the two",
      {
        venueAlerts: alert("triggered", "2026-03-14T12:02:00Z"),
        platformVenues: listed(true, "2026-03-14T12:09:00Z"),
      },
      "open",
    ],
  ])("%s", (_, state, expected) => {
    expect(storeSince(state, "v1", "bolt", cancel)).toBe(expected);
  });
});
