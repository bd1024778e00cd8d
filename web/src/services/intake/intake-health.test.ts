import { describe, expect, it } from "vitest";
import type { StreamState } from "../order-bridge/order-stream";
import { type HealthInput, healthIssueText, intakeHealth } from "./intake-health";

const MAP = [
  { bridgeVenueId: "v1", brands: ["pizza", "pasta"], fallbackBrand: "pizza" },
  { bridgeVenueId: "v2", brands: ["shop"], fallbackBrand: "shop" },
];

const input = (
  changes: Partial<HealthInput> = {},
  streams: Record<string, StreamState> = {},
): HealthInput => ({
  enabled: true,
  isMaster: true,
  baseUrl: "https://bridge.example",
  venueMap: MAP,
  enrolled: true,
  ...changes,
  state: {
    streams,
    credentialRejected: false,
    platformVenues: { v2: [{ platform: "wolt", venueName: " Corner Shop " }] },
    ...changes.state,
  },
});

describe("the intake's health", () => {
  it.each<[string, HealthInput, string, string[]]>([
    ["off", input({ enabled: false }), "ok", []],
    ["not the master", input({ isMaster: false }), "ok", []],
    ["without a bridge", input({ baseUrl: "" }), "warn", ["unconfigured"]],
    ["without a credential", input({ enrolled: false }), "error", ["not_enrolled"]],
    [
      "with a refused credential",
      input({ state: { streams: {}, credentialRejected: true, platformVenues: {} } }),
      "error",
      ["credential_rejected"],
    ],
    ["with every stream live", input({}, { v1: "live", v2: "live" }), "ok", []],
    ["with no stream yet", input(), "warn", ["stream_down"]],
    ["with one stream down", input({}, { v1: "live", v2: "reconnecting" }), "warn", ["stream_down"]],
    ["with the bridge down", input({}, { v1: "reconnecting", v2: "closed" }), "error", ["bridge_down"]],
    ["while streams connect", input({}, { v1: "connecting", v2: "closed" }), "warn", ["stream_down"]],
    [
      "with a listing moved and the other down",
      input({}, { v1: "out_of_scope", v2: "reconnecting" }),
      "error",
      ["listing_moved", "bridge_down"],
    ],
  ])("%s", (_, given, severity, issues) => {
    const health = intakeHealth(given);
    expect(health.active).toBe(given.enabled && given.isMaster);
    expect(health.severity).toBe(severity);
    expect(health.issues.map((issue) => issue.key)).toEqual(issues);
  });

  it("names the streams by listing, else by brands, worst first", () => {
    const health = intakeHealth(input({}, { v1: "connecting", v2: "out_of_scope" }));
    expect(health.issues.map(healthIssueText)).toEqual([
      "This terminal no longer receives orders for: Corner Shop. In your account they are mapped to another terminal, or removed. Map them back to this terminal there, or choose Stop receiving here in Settings → Order intake.",
      "Stream not live for: pizza / pasta",
    ]);
  });
});
