// @vitest-environment node

import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import type { CatalogItem } from "@/domain/catalog/types";
import { FakeIntakeNative } from "../../../../tests/support/intake-native";
import { ManualTimers } from "../../../../tests/support/manual-timers";
import { type OrderBridge, startOrderBridge } from "../../../../tests/support/order-bridge";
import { fetchTransport } from "../order-bridge/bridge-http";
import { createIntakeStore } from "./intake-store";
import { pushedStockCounts, StockPush } from "./stock-push";

const item = (id: string, extra: Partial<CatalogItem> = {}): CatalogItem => ({
  id,
  name: { en: id },
  priceMinor: 100,
  ...extra,
});

const catalog = [
  {
    id: "shop",
    title: { en: "Shop" },
    items: [
      item("cheese", { soldBy: "kg" }),
      item("saffron", { soldBy: "g" }),
      item("milk"),
      item("bread", { inStock: false }),
      item("old", { active: false }),
    ],
  },
];

const row = (id: string, onHandMilli: number | null, reservedMilli = 0) => ({
  id: `item:shop:${id}`,
  onHandMilli,
  reservedMilli,
});

describe("the pushed stock counts", () => {
  it.each([
    ["a weighed item in grams", [row("cheese", 1250)], [{ sku: "p1", quantity: 1250, quantityUnit: "g" }]],
    [
      "an item sold by the gram, rounded down",
      [row("saffron", 2999)],
      [{ sku: "p1", quantity: 2, quantityUnit: "g" }],
    ],
    ["an item by the piece, rounded down", [row("milk", 2999)], [{ sku: "p1", quantity: 2 }]],
    [
      "nothing below none, when more is reserved than held",
      [row("milk", 1000, 3000)],
      [{ sku: "p1", quantity: 0 }],
    ],
    ["0 for an item out of stock", [row("bread", 9000)], [{ sku: "p1", quantity: 0 }]],
    ["0 for an inactive item", [row("old", 9000)], [{ sku: "p1", quantity: 0 }]],
    ["nothing for an item never counted", [row("milk", null)], []],
    ["nothing for another brand's stock", [{ ...row("milk", 5000), id: "item:cafe:milk" }], []],
  ])("sends %s", (_, stock, lines) => {
    const item = stock[0]?.id.split(":")[2] ?? "";
    expect(pushedStockCounts(stock, "shop", catalog, [{ externalItemId: "p1", posVariantId: item }])).toEqual(
      lines,
    );
  });

  it("gives every platform item of one catalog item its count, sorted, and refuses two counts for one", () => {
    const stock = [row("milk", 4000), row("cheese", 500)];
    const shared = [
      { externalItemId: "p2", posVariantId: "milk" },
      { externalItemId: "p1", posVariantId: "milk" },
      { externalItemId: "", posVariantId: "milk" },
      { externalItemId: "p3", posVariantId: "gone" },
    ];
    expect(pushedStockCounts(stock, "shop", catalog, shared)).toEqual([
      { sku: "p1", quantity: 4 },
      { sku: "p2", quantity: 4 },
    ]);
    const conflicting = [...shared, { externalItemId: "p1", posVariantId: "cheese" }];
    expect(() => pushedStockCounts(stock, "shop", catalog, conflicting)).toThrow(
      "Conflicting stock mappings for p1",
    );
  });
});

describe("the automatic stock push", () => {
  let bridge: OrderBridge;
  const clock = new ManualTimers(Date.now());

  beforeAll(async () => {
    bridge = await startOrderBridge({ venues: [{ venueId: "v9" }], now: () => clock.now() });
  });
  afterAll(() => bridge.stop());

  it("switches on for a Bolt store alone, sends the counts, skips an unchanged list and resends when told", async () => {
    const native = new FakeIntakeNative({
      "intake.enabled": true,
      "intake.bridge": { baseUrl: bridge.baseUrl },
      "intake.venueMap": [
        { bridgeVenueId: "v9", brands: ["shop"], fallbackBrand: "shop" },
        { bridgeVenueId: "v8", brands: ["shop", "cafe"], fallbackBrand: "shop" },
      ],
      "inventory.enabled": "true",
    });
    native.deviceCredential = bridge.enrollDevice(["v9"]);
    native.catalogs.set(
      "shop",
      JSON.stringify({ version: "1", brands: [{ brand: "shop", sections: catalog }] }),
    );
    native.stockRows = [row("milk", 6000, 1000)] as never;
    const store = createIntakeStore();
    const push = new StockPush({ native, store, transport: fetchTransport, timers: clock });
    push.start();

    await expect(push.setAutomatic("v8", "shop", true)).rejects.toThrow(
      "Automatic stock requires a listing assigned to this brand only",
    );
    await expect(push.setAutomatic("v9", "shop", true)).rejects.toThrow(
      "Automatic stock requires an enabled Bolt Store connection",
    );
    store.setPlatformVenues("v9", [{ platform: "bolt", venueType: "store", enabled: true }], "");
    const mappings = { body: { mappings: [{ externalItemId: "b-milk", posVariantId: "milk" }] } };
    for (let round = 0; round < 3; round++)
      bridge.answerNext("GET /delivery/venues/v9/platforms/bolt/mappings", mappings);
    const edits = () => bridge.requestsTo("PUT /delivery/venues/v9/platforms/bolt/catalog");
    for (let round = 0; round < 2; round++)
      bridge.answerNext("PUT /delivery/venues/v9/platforms/bolt/catalog", { body: { edited: 1 } });
    await push.setAutomatic("v9", "shop", true);
    expect(native.settings.get("intake.stockSync.v9.bolt")).toBe(
      JSON.stringify({ brand: "shop", baseUrl: bridge.baseUrl }),
    );

    clock.advance(2_000);
    await vi.waitFor(() =>
      expect(push.results.getState()["intake.stockSync.v9.bolt"]).toMatchObject({ phase: "idle", count: 1 }),
    );
    expect(edits().map((request) => request.body)).toEqual([{ items: [{ sku: "b-milk", quantity: 5 }] }]);

    clock.advance(15_000);
    await vi.waitFor(() =>
      expect(bridge.requestsTo("GET /delivery/venues/v9/platforms/bolt/mappings")).toHaveLength(2),
    );
    expect(edits()).toHaveLength(1);

    push.invalidate("intake.stockSync.v9.bolt");
    await vi.waitFor(() => expect(clock.waiting()).toContain(2_000));
    clock.advance(2_000);
    await vi.waitFor(() => expect(edits()).toHaveLength(2));

    // A refusal of the list is said as the bridge's words, in the frame that says whose they are.
    native.stockRows = [row("milk", 9000)] as never;
    bridge.answerNext("GET /delivery/venues/v9/platforms/bolt/mappings", mappings);
    bridge.answerNext("PUT /delivery/venues/v9/platforms/bolt/catalog", {
      status: 503,
      body: { error: "catalog is being rebuilt", code: "unavailable" },
    });
    push.invalidate("intake.stockSync.v9.bolt");
    await vi.waitFor(() => expect(clock.waiting()).toContain(2_000));
    clock.advance(2_000);
    await vi.waitFor(() =>
      expect(push.results.getState()["intake.stockSync.v9.bolt"]).toEqual({
        phase: "error",
        message: "The ordering service said: “catalog is being rebuilt”",
      }),
    );
    push.stop();
  });
});
