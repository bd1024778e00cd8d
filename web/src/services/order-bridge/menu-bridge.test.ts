// @vitest-environment node

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { PublishItem } from "@/domain/external-order/menu-publish";
import { type OrderBridge, startOrderBridge } from "../../../../tests/support/order-bridge";
import { BridgeClient } from "./bridge-client";
import { DeviceSession } from "./device-session";
import { handOverPhoto, isKeptHere, MOST_PHOTO_BYTES, publishMenu, withOverrides } from "./menu-bridge";

let bridge: OrderBridge;
let client: BridgeClient;

beforeAll(async () => {
  bridge = await startOrderBridge({
    venues: [{ venueId: "v1" }],
    catalogs: { "v1/bolt": { items: [], publishAsJob: true } },
  });
  const credential = bridge.enrollDevice(["v1"]);
  const session = new DeviceSession(bridge.baseUrl, { load: async () => credential, save: async () => {} });
  client = new BridgeClient(bridge.baseUrl, "v1", { session });
});
afterAll(() => bridge.stop());

const item = (sku: string, basePrice: number): PublishItem => ({
  sku,
  name: `Dish ${sku}`,
  basePrice,
  currency: "EUR",
  available: true,
  categoryPath: ["Mains"],
  posRef: { variantId: sku },
  labels: [],
});

describe("publishing to a listing", () => {
  it("hands over a picture of up to 10 MiB, and keeps a larger one at home without sending it", async () => {
    const small = await handOverPhoto(client, new Uint8Array([0xff, 0xd8, 0xff]), "image/jpeg");
    expect(small.url).toContain("/photos/v1/");
    const [sent] = bridge.requestsTo("PUT /delivery/venues/v1/photos");
    expect(sent?.headers["content-type"]).toBe("image/jpeg");
    await expect(handOverPhoto(client, new Uint8Array(MOST_PHOTO_BYTES + 1), "image/png")).rejects.toThrow(
      "10 MiB",
    );
    expect(bridge.requestsTo("PUT /delivery/venues/v1/photos")).toHaveLength(1);
  });

  it("answers a job for a platform that applies the menu in the background, and nothing for the same menu twice", async () => {
    const first = await publishMenu(client, "bolt", [item("a", 1000)]);
    expect(first).toMatchObject({ pushed: true, jobRef: expect.any(String) });
    expect(await publishMenu(client, "bolt", [item("a", 1000)])).toMatchObject({ pushed: false });
  });

  it("lists by the item's own price, else the markup, and leaves out excluded items", () => {
    const settings = {
      menuMode: "synced" as const,
      markupPercent: 10,
      itemOverrides: { b: 990 },
      excludedSkus: ["c"],
      nameOverrides: { a: "Soup" },
    };
    expect(
      withOverrides([item("a", 1005), item("b", 1000), item("c", 1000)], settings).map((each) => [
        each.sku,
        each.name,
        each.basePrice,
      ]),
    ).toEqual([
      ["a", "Soup", 1106],
      ["b", "Dish b", 990],
    ]);
  });

  it.each([
    ["tessaron-local://catalog/a.png", true],
    ["https://shop.invalid/a.png", true],
    ["http://localhost:8080/a.png", true],
    ["https://till.local/a.png", true],
    ["http://127.0.0.1/a.png", true],
    ["data:image/png;base64,AAAA", true],
    ["https://cdn.example.com/a.png", false],
  ])("%s is kept here: %s", (url, kept) => {
    expect(isKeptHere(url)).toBe(kept);
  });
});
