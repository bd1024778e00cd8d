import { describe, expect, it } from "vitest";
import { checkBridgeAddress } from "./address";
import { compareContract } from "./contract";
import { canStart, defaultPicks, mapOfPicks, SKIP, toggleBrand } from "./picks";

describe("connecting", () => {
  it.each([
    ["https://bridge.example.com/", { url: "https://bridge.example.com" }],
    ["http://localhost:8080", { url: "http://localhost:8080" }],
    ["http://127.0.0.1:4100/base/", { url: "http://127.0.0.1:4100/base" }],
    ["http://[::1]:9000", { url: "http://[::1]:9000" }],
    ["http://192.168.1.20:8080", { problem: "insecure" }],
    ["http://bridge.local", { problem: "insecure" }],
    ["bridge.example.com", { problem: "not_an_address" }],
    ["ftp://bridge.example.com", { problem: "not_an_address" }],
  ])("checks the address %s", (text, check) => {
    expect(checkBridgeAddress(text)).toEqual(check);
  });

  it.each([
    ["0.80.3", "bridge_newer"],
    ["0.79.9", "match"],
    ["0.78.0", "terminal_newer"],
    ["1.0.0", "bridge_newer"],
    [undefined, "unknown"],
    ["2024-11", "unknown"],
  ] as const)("compares the bridge's contract %s by major and minor", (bridge, fit) => {
    expect(compareContract("0.79.0", bridge)).toBe(fit);
  });

  const brands = [
    { slug: "pizza", name: "Pizza Roma" },
    { slug: "sushi", name: "Sushi Go" },
  ];

  it("picks the venue's only brand for every venue, else the brand that bears the venue's name", () => {
    const venues = [{ venueId: "a" }, { venueId: "b", name: "sushi go " }, { venueId: "c", name: "Other" }];
    expect(defaultPicks(venues, [{ slug: "house", name: "House" }])).toEqual({
      a: { brands: ["house"], fallbackBrand: "house" },
      b: { brands: ["house"], fallbackBrand: "house" },
      c: { brands: ["house"], fallbackBrand: "house" },
    });
    expect(defaultPicks(venues, brands)).toEqual({
      a: undefined,
      b: { brands: ["sushi"], fallbackBrand: "sushi" },
      c: undefined,
    });
  });

  it("starts only with every venue skipped or mapped, and one mapped", () => {
    const one = { brands: ["pizza"], fallbackBrand: "pizza" };
    expect(canStart(["a", "b"], { a: SKIP, b: SKIP })).toBe(false);
    expect(canStart(["a", "b"], { a: one, b: undefined })).toBe(false);
    expect(canStart(["a", "b"], { a: one, b: SKIP })).toBe(true);
    expect(mapOfPicks(["a", "b"], { a: one, b: SKIP })).toEqual([{ bridgeVenueId: "a", ...one }]);
  });

  it("moves the fallback to the first brand left when its own is unticked", () => {
    const both = toggleBrand({ brands: ["pizza"], fallbackBrand: "pizza" }, "sushi", true);
    expect(both).toEqual({ brands: ["pizza", "sushi"], fallbackBrand: "pizza" });
    expect(toggleBrand(both, "pizza", false)).toEqual({ brands: ["sushi"], fallbackBrand: "sushi" });
  });
});
