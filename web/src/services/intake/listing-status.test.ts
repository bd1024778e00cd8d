import { describe, expect, it } from "vitest";
import { intervalsOfWindows, isInHours } from "@/domain/external-order/listing-hours";
import { instantOf, wallClockAt } from "@/domain/external-order/zone-clock";
import type { ListingRecord } from "../order-bridge/bridge-client";
import type { VenueAlert } from "./intake-store";
import {
  headlineOf,
  type ListingState,
  listingRows,
  type StatusInputs,
  severityOf,
  tallyOf,
} from "./listing-status";
import { openCheckItems } from "./open-check";
import { statusInputs } from "./status-inputs.fixture";

const ZONE = "Europe/Tallinn";
/** Monday 2026-03-02 at a time of the Tallinn clock (UTC+2 in winter). */
const monday = (time: string) => Date.parse(`2026-03-02T${time}:00+02:00`);

const week = (open: string, close: string) =>
  ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"].map((day) => ({
    openingDay: day,
    openingTime: open,
    closingDay: day,
    closingTime: close,
  }));

function listing(fields: Record<string, unknown> = {}): ListingRecord {
  return { platform: "wolt", venueName: " Pizza Place ", enabled: true, ...fields };
}

const inputs = (records: ListingRecord[], nowMs: number, more: Partial<StatusInputs> = {}) =>
  statusInputs(records, {
    platformVenuesAsOf: { v1: new Date(nowMs).toISOString() },
    venueZone: ZONE,
    nowMs,
    ...more,
  });

const stateOf = (record: ListingRecord, nowMs: number, more: Partial<StatusInputs> = {}) =>
  listingRows(inputs([record], nowMs, more))[0];

describe("a listing's state", () => {
  const now = monday("12:00");
  const reported = (at: string, isOpen = true) => ({ status: { isOpen, fetchedAt: at, isOnline: true } });

  it.each<[string, Record<string, unknown>, Partial<StatusInputs>, ListingState]>([
    ["open when reported open lately", reported("2026-03-02T09:00:00Z"), {}, "open"],
    ["closed when reported closed", reported("2026-03-02T09:00:00Z", false), {}, "closed"],
    ["stale after 25 hours on a live stream", reported("2026-03-01T08:00:00Z"), {}, "stale"],
    [
      "stale at once on a dead stream",
      reported("2026-03-02T09:55:00Z"),
      { streams: { v1: "reconnecting" } },
      "stale",
    ],
    [
      "stale when the credential was refused",
      reported("2026-03-02T09:55:00Z"),
      { credentialRejected: true },
      "stale",
    ],
    ["stale when its time does not read", reported("yesterday"), {}, "stale"],
    ["unknown when never asked", {}, {}, "unknown"],
    ["unknown when it answered nothing", { status: { fetchedAt: "2026-03-02T09:00:00Z" } }, {}, "unknown"],
    [
      "disabled before anything else",
      { ...reported("2026-03-02T09:00:00Z"), enabled: false },
      {},
      "disabled",
    ],
    [
      "disconnected",
      { ...reported("2026-03-02T09:00:00Z"), connection: { state: "error" } },
      {},
      "disconnected",
    ],
    [
      "offline when the platform took it offline",
      { status: { isOpen: true, isOnline: false, fetchedAt: "2026-03-02T09:00:00Z" } },
      {},
      "offline",
    ],
  ])("%s", (_, fields, more, state) => {
    expect(stateOf(listing(fields), now, more)?.state).toBe(state);
  });

  it("takes an alert after the last query as the word, and ignores an older one", () => {
    const record = listing(reported("2026-03-02T09:00:00Z"));
    const alert = (detectedAt: string): VenueAlert => ({
      platform: "wolt",
      kind: "venue_offline",
      status: "triggered",
      detectedAt,
    });
    const newer = stateOf(record, now, { venueAlerts: { "v1/wolt": alert("2026-03-02T09:30:00Z") } });
    expect(newer?.openness).toMatchObject({ verdict: "closed", source: "push" });
    expect(newer?.state).toBe("closed");
    const older = stateOf(record, now, { venueAlerts: { "v1/wolt": alert("2026-03-02T08:30:00Z") } });
    expect(older?.openness).toMatchObject({ verdict: "open", source: "queried" });
  });

  it("closes an open listing by its hours and says when they open next, in the listing's zone", () => {
    const record = listing({
      status: {
        isOpen: true,
        isOnline: true,
        fetchedAt: "2026-03-02T19:00:00Z",
        openingTimes: week("09:00", "22:00"),
      },
    });
    const row = stateOf(record, monday("23:00"));
    expect(row?.state).toBe("closed");
    expect(row?.openness.source).toBe("hours");
    expect(row?.openness.nextOpen).toBe(Date.parse("2026-03-03T09:00:00+02:00"));
    // Its own zone, once set, is the clock that counts: 22:30 in Tallinn is 21:30 in Berlin, inside its hours.
    const berlin = stateOf(record, monday("22:30"), { zoneOfListing: () => "Europe/Berlin" });
    expect(berlin?.state).toBe("open");
  });

  it("keeps a window that closes past midnight open into the next day", () => {
    const hours = intervalsOfWindows([
      { openingDay: "sunday", openingTime: "18:00", closingDay: "SUNDAY", closingTime: "02:00" },
    ]);
    expect(isInHours(hours, 6 * 1440 + 20 * 60)).toBe(true);
    // Monday 01:00 is the Sunday night's, which wraps round the week.
    expect(isInHours(hours, 60)).toBe(true);
    expect(isInHours(hours, 3 * 60)).toBe(false);
  });
});

describe("the headline of a venue's listings", () => {
  const tally = (states: ListingState[]) => tallyOf(states.map((state) => ({ state })));

  it.each<[ListingState[], ReturnType<typeof headlineOf>, ReturnType<typeof severityOf>]>([
    [["open", "closed"], { kind: "open", open: 1, total: 2 }, "ok"],
    [["stale", "stale"], { kind: "last_known", count: 2 }, "warn"],
    [["unknown", "unknown"], { kind: "none_reported", count: 2 }, "warn"],
    [["open", "unknown", "offline"], { kind: "of_reported", open: 1, reported: 2 }, "danger"],
    [["open", "disabled"], { kind: "open", open: 1, total: 2 }, "warn"],
  ])("%j", (states, headline, severity) => {
    expect(headlineOf(tally(states))).toEqual(headline);
    expect(severityOf(tally(states))).toBe(severity);
  });
});

describe("the open check", () => {
  const hoursNineToTen = { status: { isOpen: true, isOnline: true, openingTimes: week("09:00", "22:00") } };

  it("finds a listing last seen open before today's opening, and passes one confirmed since", () => {
    const early = listing({
      ...hoursNineToTen,
      status: { ...hoursNineToTen.status, fetchedAt: "2026-03-02T06:30:00Z" },
    });
    const confirmed = listing({
      ...hoursNineToTen,
      platform: "bolt",
      status: { ...hoursNineToTen.status, fetchedAt: "2026-03-02T07:05:00Z" },
    });
    const now = monday("10:00");
    const rows = listingRows(inputs([early, confirmed], now));
    const items = openCheckItems(rows, {}, "2026-03-02", now);
    expect(items.map(({ row, reason }) => [row.platform, reason])).toEqual([["wolt", "unconfirmed"]]);
    // "Not today" holds for the business date it was given.
    expect(openCheckItems(rows, { "v1::wolt": "2026-03-02" }, "2026-03-02", now)).toEqual([]);
    expect(openCheckItems(rows, { "v1::wolt": "2026-03-01" }, "2026-03-02", now)).toHaveLength(1);
  });

  it("finds a listing still open after the venue's week has closed", () => {
    const now = monday("23:00");
    const open = listing({ status: { isOpen: true, isOnline: true, fetchedAt: "2026-03-02T20:30:00Z" } });
    const venueHours = [0, 1, 2, 3, 4, 5, 6].map((day) => ({ day, open: "10:00", close: "22:00" }));
    const [item] = openCheckItems(listingRows(inputs([open], now, { venueHours })), {}, "2026-03-02", now);
    expect(item).toMatchObject({ reason: "past_close", byVenueHours: true });
  });

  it("counts a listing without any hours as due open, and one that never spoke as unknown", () => {
    const now = monday("04:00");
    const [item] = openCheckItems(listingRows(inputs([listing()], now)), {}, "2026-03-01", now);
    expect(item).toMatchObject({ reason: "unknown", noHours: true });
  });

  it("leaves out switched-off listings and those another terminal receives", () => {
    const now = monday("12:00");
    const rows = listingRows(
      inputs([listing({ enabled: false }), listing({ platform: "glovo" })], now, {
        streams: { v1: "out_of_scope" },
      }),
    );
    expect(openCheckItems(rows, {}, "2026-03-02", now)).toEqual([]);
  });
});

describe("the clock of a zone", () => {
  it("finds the instant of a wall-clock minute across the spring and autumn changes", () => {
    // Tallinn skips 03:00-04:00 on 2026-03-29 and repeats 03:00-04:00 on 2026-10-25.
    expect(instantOf(ZONE, "2026-03-29", 2 * 60 + 30)).toBe(Date.parse("2026-03-29T02:30:00+02:00"));
    expect(instantOf(ZONE, "2026-03-29", 3 * 60 + 30)).toBe(Date.parse("2026-03-29T04:30:00+03:00"));
    expect(instantOf(ZONE, "2026-10-25", 3 * 60 + 30)).toBe(Date.parse("2026-10-25T03:30:00+03:00"));
    expect(instantOf(ZONE, "2026-03-02", 24 * 60 + 9 * 60)).toBe(Date.parse("2026-03-03T09:00:00+02:00"));
    expect(wallClockAt(ZONE, Date.parse("2026-03-29T22:30:00Z"))).toEqual({
      date: "2026-03-30",
      weekday: 0,
      minute: 90,
    });
  });
});
