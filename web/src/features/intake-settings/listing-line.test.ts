import { describe, expect, it } from "vitest";
import { listingRows, type StatusInputs } from "@/services/intake/listing-status";
import { statusInputs } from "@/services/intake/status-inputs.fixture";
import { foreignCurrency, opensPastVenueHours, todaysHours } from "./listing-line";
import { opennessBadge, opennessSentence } from "./listing-rows";

const NOW = Date.parse("2026-06-12T10:00:00Z"); // a Friday, 12:00 in Berlin

function rowOf(listing: Record<string, unknown>, more: Partial<StatusInputs> = {}) {
  const [row] = listingRows(
    statusInputs([{ platform: "wolt", enabled: true, ...listing }], {
      venueZone: "Europe/Berlin",
      nowMs: NOW,
      ...more,
    }),
  );
  if (!row) throw new Error("no row");
  return row;
}

const when = (instant: string | number) => new Date(instant).toISOString().slice(11, 16);
const friday = (open: string, close: string) => ({
  openingDay: "FRIDAY",
  openingTime: open,
  closingDay: close < open ? "SATURDAY" : "FRIDAY",
  closingTime: close,
});

describe("a listing's line", () => {
  it("words a listing last seen over a day ago, and one with a dead stream at once", () => {
    const old = rowOf({ status: { isOpen: true, fetchedAt: "2026-06-11T08:00:00Z" } });
    expect(old.state).toBe("stale");
    expect(opennessBadge(old, when)).toEqual({ tone: "neutral", label: "Last seen open · 08:00" });
    const fresh = { status: { isOpen: false, fetchedAt: "2026-06-12T09:30:00Z" } };
    expect(opennessBadge(rowOf(fresh), when)).toEqual({ tone: "neutral", label: "Closed" });
    expect(opennessBadge(rowOf(fresh, { streams: { v1: "reconnecting" } }), when)?.label).toBe(
      "Last seen closed · 09:30",
    );
    expect(opennessSentence(rowOf(fresh), when, (zone) => zone ?? "—")).toBe("reported closed 09:30");
    expect(opennessSentence(rowOf({}), when, (zone) => zone ?? "—")).toBe("open/closed not reported yet");
    expect(opennessSentence(rowOf({ platform: "bolt" }), when, (zone) => zone ?? "—")).toBe(
      "this platform sends no open/closed signal",
    );
  });

  it("reads today's hours on the listing's clock, a window past midnight included, and finds hours the venue lacks", () => {
    const row = rowOf({ status: { openingTimes: [friday("22:00", "02:00")] } });
    expect(todaysHours(row, NOW)).toBe("22:00–02:00");
    expect(todaysHours(row, Date.parse("2026-06-13T10:00:00Z"))).toBe("");
    expect(opensPastVenueHours(row, [{ day: 4, open: "18:00", close: "23:00" }])).toBe(true);
    expect(opensPastVenueHours(row, [{ day: 4, open: "18:00", close: "03:00" }])).toBe(false);
    // Weeks of two clocks are not compared.
    const ownZone = rowOf(
      { status: { openingTimes: [friday("22:00", "02:00")] } },
      { zoneOfListing: () => "Asia/Tbilisi" },
    );
    expect(opensPastVenueHours(ownZone, [{ day: 4, open: "18:00", close: "23:00" }])).toBe(false);
  });

  it("says when a listing settles in another currency", () => {
    expect(foreignCurrency(rowOf({ currency: "gel" }), "EUR")).toBe("GEL");
    expect(foreignCurrency(rowOf({ currency: "eur" }), "EUR")).toBeUndefined();
  });
});
