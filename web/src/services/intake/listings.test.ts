// @vitest-environment node

import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { answerDeadline } from "@/domain/external-order/intake-config";
import { FakeIntakeNative } from "../../../../tests/support/intake-native";
import { type OrderBridge, startOrderBridge } from "../../../../tests/support/order-bridge";
import { fetchTransport } from "../order-bridge/bridge-http";
import { BUSY_ENTRY, BusyMode, busyCapable, busyChoices } from "./busy";
import { createIntakeStore } from "./intake-store";
import {
  LISTING_CACHE,
  Listings,
  listingLabels,
  listingTypeOf,
  orderListingType,
  overallKind,
  platformListingType,
} from "./listings";

let bridge: OrderBridge;
let native: FakeIntakeNative;
let store: ReturnType<typeof createIntakeStore>;
let listings: Listings;

const MAP = [
  { bridgeVenueId: "v1", brands: ["pizza"], fallbackBrand: "pizza" },
  { bridgeVenueId: "v2", brands: ["shop"], fallbackBrand: "shop" },
];
const busyPace = (maxDelayMinutes: number, maxForMinutes: number) => ({
  pace: { defaultPrepTime: true, busy: { maxDelayMinutes, maxForMinutes } },
});

beforeAll(async () => {
  bridge = await startOrderBridge({ venues: [{ venueId: "v1" }, { venueId: "v2" }, { venueId: "v3" }] });
});
afterAll(() => bridge.stop());

beforeEach(() => {
  bridge.requests.length = 0;
  bridge.listings.v1 = [
    { platform: "wolt", venueName: " Harbour Pizza ", venueType: "restaurant", enabled: true },
    { platform: "bolt", venueType: "restaurant", enabled: true },
    { platform: "bolt", venueType: "store", enabled: true },
  ];
  bridge.listings.v2 = [{ platform: "wolt", venueType: "store", enabled: true }];
  native = new FakeIntakeNative({ "intake.bridge": { baseUrl: bridge.baseUrl }, "intake.venueMap": MAP });
  native.deviceCredential = bridge.enrollDevice(["v1", "v2", "v3"]);
  store = createIntakeStore();
  listings = new Listings({ native, store, transport: fetchTransport });
});

describe("the listing refresh", () => {
  it("stores, caches and publishes each venue's listings, a platform of both kinds giving none", async () => {
    await listings.refresh();

    const state = store.get();
    expect(state.platformVenues.v1).toHaveLength(3);
    expect(Object.keys(state.platformVenuesAsOf)).toEqual(["v1", "v2"]);
    expect(Object.keys(native.entries.get(LISTING_CACHE) as object)).toEqual(["v1", "v2"]);
    expect(JSON.parse(native.settings.get("intake.listingTypes") ?? "")).toEqual({
      v1: { wolt: "restaurant" },
      v2: { wolt: "store" },
    });
    expect(listingLabels(state, MAP)).toEqual([
      { bridgeVenueId: "v1", platform: "wolt", label: "Harbour Pizza" },
      { bridgeVenueId: "v1", platform: "bolt", label: "v1" },
      { bridgeVenueId: "v1", platform: "bolt", label: "v1" },
      { bridgeVenueId: "v2", platform: "wolt", label: "v2" },
    ]);
  });

  it("joins a refresh in flight and writes the types only when they change", async () => {
    const save = vi.spyOn(native, "saveSettings");
    await Promise.all([listings.refresh(), listings.refresh()]);
    expect(bridge.requestsTo("GET /delivery/venues/:venueId/platforms")).toHaveLength(2);
    await listings.refresh();
    expect(save).toHaveBeenCalledTimes(1);

    bridge.listings.v2 = [];
    await listings.refresh();
    expect(JSON.parse(native.settings.get("intake.listingTypes") ?? "")).toEqual({
      v1: { wolt: "restaurant" },
    });
  });

  it("publishes no types over those stored while it cannot read them", async () => {
    native.setSetting("intake.listingTypes", { v3: { glovo: "store" } });
    const read = native.setting.bind(native);
    vi.spyOn(native, "setting").mockImplementation((setting) =>
      setting.key === "intake.listingTypes" ? Promise.reject(new Error("database is locked")) : read(setting),
    );
    await listings.refresh();
    expect(store.get().platformVenues.v1).toHaveLength(3);
    expect(JSON.parse(native.settings.get("intake.listingTypes") ?? "")).toEqual({ v3: { glovo: "store" } });
  });

  it("lets a newer refresh overtake an older one, which then writes nothing", async () => {
    bridge.answerNext("GET /delivery/venues/v1/platforms", {
      delayMs: 300,
      body: { platforms: [{ platform: "glovo", venueType: "store" }] },
    });
    const older = listings.refresh();
    await vi.waitFor(() =>
      expect(bridge.requestsTo("GET /delivery/venues/:venueId/platforms")).toHaveLength(1),
    );
    native.setSetting("intake.venueMap", [MAP[0]]);
    await Promise.all([older, listings.refresh()]);
    expect(store.get().platformVenues.v1?.map((listing) => listing.platform)).toEqual([
      "wolt",
      "bolt",
      "bolt",
    ]);
    expect(store.get().platformVenues.v2).toBeUndefined();
  });

  it("keeps each venue's failure to itself, and marks a refused credential and a venue moved away", async () => {
    bridge.answerNext("GET /delivery/venues/v1/platforms", {
      status: 500,
      body: { error: "platform down", code: "internal" },
    });
    await listings.refresh();
    // The bridge's words, said as its own.
    expect(store.get().platformVenueErrors).toEqual({ v1: "The ordering service said: “platform down”" });
    expect(store.get().platformVenues.v2).toHaveLength(1);

    bridge.unscope(native.deviceCredential?.deviceId ?? "", "v2");
    await listings.refresh();
    expect(store.get().streams.v2).toBe("out_of_scope");
    expect(store.get().platformVenueErrors.v1).toBeUndefined();

    bridge.refuseDevice(native.deviceCredential?.deviceId ?? "");
    await listings.refresh();
    expect(store.get().credentialRejected).toBe(true);
  });

  it("fills the store from the cache for the venues it has not loaded, and forgets on clear", async () => {
    native.entries.set(LISTING_CACHE, {
      v1: { platforms: [{ platform: "wolt", venueType: "store" }], fetchedAt: "2026-03-14T10:00:00.000Z" },
      v2: { platforms: "spoilt", fetchedAt: "2026-03-14T10:00:00.000Z" },
    });
    store.setPlatformVenues("v3", [], "2026-03-14T09:00:00.000Z");
    await listings.hydrate();
    expect(store.get().platformVenues).toEqual({ v1: [{ platform: "wolt", venueType: "store" }], v3: [] });

    await listings.clear();
    expect(native.entries.has(LISTING_CACHE)).toBe(false);
    expect(store.get().platformVenues).toEqual({});
  });

  it("asks the account for the venues not on this terminal, and says so when there is no bridge", async () => {
    expect(await listings.venuesNotOnTerminal()).toEqual([{ venueId: "v3" }]);
    expect(await listings.platformCoverage()).toEqual([]);

    native.deviceCredential = undefined;
    await expect(listings.venuesNotOnTerminal()).rejects.toThrow(
      "This terminal is not connected to a bridge yet — connect Order intake first.",
    );
    expect(await listings.platformCoverage()).toBeUndefined();
  });
});

describe("listing types", () => {
  const state = {
    platformVenues: {
      v1: [
        { platform: "wolt", venueType: "restaurant" },
        { platform: "bolt", venueType: "store" },
      ],
    },
  };
  const published = { v2: { wolt: "store" } };

  it.each<[string, string | undefined, string | undefined]>([
    ["v1 on wolt", listingTypeOf(state, "v1", "wolt", published), "restaurant"],
    ["v2 on wolt, published", listingTypeOf(state, "v2", "wolt", published), "store"],
    ["v2 on wolt, fetched only", listingTypeOf(state, "v2", "wolt"), undefined],
    [
      "an order of v2's brand",
      orderListingType(state, MAP, { platform: "wolt", brand: "shop" }, published),
      "store",
    ],
    ["wolt over the map", platformListingType(state, MAP, "wolt", published), undefined],
    ["bolt over the map", platformListingType(state, MAP, "bolt", published), "store"],
    ["the venue", overallKind(state, MAP, published), "mixed"],
    ["the venue, nothing known", overallKind({ platformVenues: {} }, MAP), undefined],
  ])("%s", (_, kind, expected) => {
    expect(kind).toBe(expected);
  });
});

describe("the answer deadline", () => {
  const window = { defaultMinutes: 8, byPlatform: { wolt: 3, glovo: 0 } };
  const at = "2026-03-14T12:00:00.000Z";
  it.each([
    [
      "the platform's own",
      { platform: "wolt", acceptDeadline: "2026-03-14T12:05:00Z" },
      "2026-03-14T12:05:00Z",
      "platform",
    ],
    ["the platform's window", { platform: "wolt" }, "2026-03-14T12:03:00.000Z", "venue"],
    ["the venue's window", { platform: "bolt" }, "2026-03-14T12:08:00.000Z", "venue"],
    ["none for a window of 0", { platform: "glovo" }, undefined, undefined],
    ["none once answered", { platform: "wolt", status: "accepted" }, undefined, undefined],
  ])("%s", (_, row, expected, source) => {
    const deadline = answerDeadline({ status: "pending", receivedAt: at, ...row }, window);
    expect(deadline).toEqual(expected ? { at: expected, source } : undefined);
  });
});

describe("busy mode", () => {
  const now = Date.parse("2026-03-14T12:00:00Z");
  const capable = busyCapable({
    v1: [
      { platform: "wolt", venueCapabilities: busyPace(15, 45) },
      { platform: "bolt", venueCapabilities: busyPace(30, 120) },
      { platform: "glovo", venueCapabilities: { pace: { busy: null } } },
    ],
  });

  it("offers the delays the listings take and puts each within its own limits", async () => {
    expect(busyChoices(capable.slice(0, 1))).toEqual([10]);
    expect(busyChoices(capable)).toEqual([10, 20, 30]);

    await listings.refresh();
    const busy = new BusyMode(
      native,
      (listing, period) => listings.setPace(listing.bridgeVenueId, listing.platform, { busy: period }),
      () => now,
    );
    expect(await busy.start(20, capable)).toEqual([]);
    expect(
      bridge
        .requestsTo("PUT /delivery/venues/:venueId/platforms/:platform/pace")
        .map((r) => [r.path, r.body]),
    ).toEqual([
      ["/delivery/venues/v1/platforms/wolt/pace", { busy: { delayMinutes: 15, forMinutes: 45 } }],
      ["/delivery/venues/v1/platforms/bolt/pace", { busy: { delayMinutes: 20, forMinutes: 60 } }],
    ]);
    expect(native.entries.get(BUSY_ENTRY)).toEqual({
      "v1/wolt": {
        bridgeVenueId: "v1",
        platform: "wolt",
        delayMinutes: 15,
        until: "2026-03-14T12:45:00.000Z",
      },
      "v1/bolt": {
        bridgeVenueId: "v1",
        platform: "bolt",
        delayMinutes: 20,
        until: "2026-03-14T13:00:00.000Z",
      },
    });
  });

  it("reports the listings that refuse and ends only what still runs", async () => {
    let nowMs = now;
    const sent: [string, unknown][] = [];
    const busy = new BusyMode(
      native,
      async (listing, period) => {
        if (listing.platform === "bolt" && period) throw new Error("bolt says no");
        sent.push([listing.platform, period]);
      },
      () => nowMs,
    );
    expect(await busy.start(30, capable)).toEqual([
      { bridgeVenueId: "v1", platform: "bolt", message: "bolt says no" },
    ]);
    expect((await busy.active()).map((entry) => entry.platform)).toEqual(["wolt"]);

    nowMs += 46 * 60_000;
    expect(await busy.active()).toEqual([]);
    expect(await busy.end()).toEqual([]);
    expect(sent).toEqual([["wolt", { delayMinutes: 15, forMinutes: 45 }]]);
  });
});
