import { describe, expect, it } from "vitest";
import {
  answerDeadline,
  autoAcceptOf,
  type ChimeSlot,
  chimeOf,
  printStockSwitch,
  readAcceptWindow,
  readAutoAccept,
  readBridgeUrl,
  readCurrency,
  readEnabled,
  readInventoryOn,
  readStockSwitch,
  readVenueMap,
  splitListingKey,
  stockSyncKey,
} from "./intake-config";

describe("intake settings", () => {
  it.each([
    ["v1::wolt", { bridgeVenueId: "v1", platform: "wolt" }],
    ["a::b::bolt", { bridgeVenueId: "a::b", platform: "bolt" }],
    ["::wolt", undefined],
    ["v1/wolt", undefined],
  ])("read the listing key %s as its venue and platform", (key, parts) => {
    expect(splitListingKey(key)).toEqual(parts);
  });

  it("answers by the venue's window where the platform's deadline does not read", () => {
    const order = { status: "pending", platform: "wolt", receivedAt: "2026-03-14T12:00:00.000Z" };
    const window = readAcceptWindow("8", undefined);
    expect(answerDeadline({ ...order, acceptDeadline: "2026-03-14T12:03:00Z" }, window)?.source).toBe(
      "platform",
    );
    expect(answerDeadline({ ...order, acceptDeadline: "soon" }, window)).toEqual({
      at: "2026-03-14T12:08:00.000Z",
      source: "venue",
    });
    expect(answerDeadline({ ...order, status: "accepted" }, window)).toBeUndefined();
  });

  it("is on only for the literal true", () => {
    for (const text of ["true", " true\n"]) expect(readEnabled(text)).toBe(true);
    for (const text of [undefined, "", "True", "1", '"true"', "false"]) expect(readEnabled(text)).toBe(false);
  });

  it("reads the bridge's address trimmed and without its trailing slashes, and nothing from a bad document", () => {
    expect(readBridgeUrl(' {"baseUrl": " https://bridge.example/v1// "} ')).toBe("https://bridge.example/v1");
    for (const text of [undefined, "", "[]", "not json", '{"baseUrl": 7}', '{"baseUrl": ""}'])
      expect(readBridgeUrl(text)).toBe("");
  });

  it("reads a listing's own answer over the venue's, and keeps the venue's prep time where the listing has none", () => {
    const document = readAutoAccept(
      JSON.stringify({
        enabled: true,
        prepTimeMinutes: 0,
        listings: { "v1::wolt": { enabled: false, prepTimeMinutes: 25 }, "v1::bolt": { enabled: "yes" } },
      }),
    );
    expect(document.prepTimeMinutes).toBe(15);
    expect(autoAcceptOf(document, "v1", "wolt")).toEqual({ enabled: false, prepTimeMinutes: 25 });
    expect(autoAcceptOf(document, "v1", "bolt")).toEqual({ enabled: false, prepTimeMinutes: 15 });
    expect(autoAcceptOf(document, "v2", "wolt")).toEqual({ enabled: true, prepTimeMinutes: 15 });
    expect(readAutoAccept('{"enabled": "true", "prepTimeMinutes": 12.5}')).toEqual({
      enabled: false,
      prepTimeMinutes: 15,
      listings: {},
    });
  });

  it("reads the venue map, the switches, the currency and the chimes as the rest of the application does", () => {
    const row = { bridgeVenueId: "v1", brands: ["pizza"], fallbackBrand: "pizza" };
    expect(readVenueMap(JSON.stringify([7, null, row, "v2"]))).toEqual([row]);
    for (const text of ['{"v1": {"brands": ["pizza"]}}', "[", undefined])
      expect(readVenueMap(text)).toEqual([]);
    expect([" true\n", "True", undefined].map(readInventoryOn)).toEqual([true, false, false]);
    expect(readCurrency(" eur ")).toBe("EUR");
    const chimes = '{"newOrder": "bell", "disconnected": "off", "pendingReminder": "gong"}';
    const slots: ChimeSlot[] = ["newOrder", "disconnected", "pendingReminder"];
    expect(slots.map((slot) => chimeOf(chimes, slot))).toEqual(["bell", "off", "ding"]);
  });

  it("keys a venue's stock switch by its encoded id, and writes what it reads back", () => {
    expect(stockSyncKey("a/b")).toBe("intake.stockSync.a%2Fb.bolt");
    const on = { brand: "pizza", baseUrl: "https://bridge.example" };
    expect(readStockSwitch(printStockSwitch("a/b", on))).toEqual(on);
    expect(printStockSwitch("a/b", undefined)).toBe("null");
    for (const text of ["null", '{"brand": "pizza"}', '{"brand": "", "baseUrl": "https://bridge.example"}'])
      expect(readStockSwitch(text)).toBeUndefined();
  });
});
