// @vitest-environment node

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type OrderBridge, startOrderBridge } from "../../../../tests/support/order-bridge";
import { BridgeClient } from "./bridge-client";
import { DeviceSession } from "./device-session";
import { categoryNamed, discountPercent, editCatalog, readPlatformCatalog } from "./platform-catalog";

const item = (index: number) => ({
  sku: `sku-${index}`,
  name: `Dish ${index}`,
  price: 1000 + index,
  currency: "EUR",
  available: true,
  images: [],
  categories: [{ name: "Mains" }],
});

let bridge: OrderBridge;
let client: BridgeClient;

beforeAll(async () => {
  bridge = await startOrderBridge({
    venues: [{ venueId: "v1" }],
    catalogs: {
      "v1/wolt": { items: Array.from({ length: 2500 }, (_, index) => item(index)), pageSize: 100 },
      "v1/bolt": { items: Array.from({ length: 250 }, (_, index) => item(index)) },
      "v1/glovo": { items: [item(1)], priceLagReads: 3 },
    },
  });
  const credential = bridge.enrollDevice(["v1"]);
  const session = new DeviceSession(bridge.baseUrl, { load: async () => credential, save: async () => {} });
  client = new BridgeClient(bridge.baseUrl, "v1", { session });
});
afterAll(() => bridge.stop());

describe("reading a listing's catalog", () => {
  it("reads 20 pages of a 25-page menu, says so page by page, and reports the cut", async () => {
    const pages: string[] = [];
    const catalog = await readPlatformCatalog(client, "wolt", (page, total) =>
      pages.push(`${page}/${total}`),
    );
    expect(catalog.items).toHaveLength(2000);
    expect(catalog).toMatchObject({ totalPages: 25, truncated: true });
    expect(pages[0]).toBe("2/20");
    expect(pages.at(-1)).toBe("20/20");
    expect(bridge.requestsTo("GET /delivery/venues/v1/platforms/wolt/menu")).toHaveLength(20);
  });

  it("reads Bolt Food's whole menu at once", async () => {
    bridge.requests.length = 0;
    const catalog = await readPlatformCatalog(client, "bolt");
    expect(catalog).toMatchObject({ totalPages: 1, truncated: false });
    expect(catalog.items).toHaveLength(250);
    const [read] = bridge.requestsTo("GET /delivery/venues/v1/platforms/bolt/menu");
    expect(read?.query).toEqual({ page: "1" });
  });

  it("shows a price edit only once the platform has caught up", async () => {
    expect(await editCatalog(client, "glovo", [{ sku: "sku-1", priceMinor: 1250 }])).toBe(1);
    const prices = [];
    for (let read = 0; read < 4; read += 1)
      prices.push((await readPlatformCatalog(client, "glovo")).items[0]?.price);
    expect(prices).toEqual([1001, 1001, 1001, 1250]);
    await expect(editCatalog(client, "glovo", [])).rejects.toThrow("at least one item");
  });

  it.each([
    [{ price: 800, priceOriginal: 1000 }, 20],
    [{ price: 1000, priceOriginal: 1000 }, undefined],
    [{ price: 1000 }, undefined],
  ])("discounts %j by %s %", (prices, percent) => {
    expect(discountPercent(prices)).toBe(percent);
  });
});

describe("the platform's category that an item names", () => {
  const categories = [
    { id: "c1", name: "Mains", nameLocalized: { "et-EE": "Pearoad" } },
    { id: "c2", name: "Drinks" },
  ];
  it.each([
    [{ name: "Drinks" }, "c2"],
    // An item may name its category in another of the platform's languages than the list does.
    [{ name: "Pearoad" }, "c1"],
    [{ name: "Hauptgerichte", nameLocalized: { "en-GB": "Mains" } }, "c1"],
    [{ name: "Desserts", nameLocalized: { "et-EE": "Magustoidud" } }, undefined],
  ])("finds %j as %s", (named, id) => {
    expect(categoryNamed(categories, named)?.id).toBe(id);
  });
});
