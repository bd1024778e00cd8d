import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import type { ListingRow } from "@/services/intake/listing-status";
import { toast } from "@/ui";
import { OpenCheck } from "./open-check";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);
const shown = vi.hoisted(() => ({ rows: [] as unknown[] }));
vi.mock("@/services/intake/listing-rows", async (original) => ({
  ...(await original<typeof import("@/services/intake/listing-rows")>()),
  useListings: () => ({ rows: shown.rows, nowMs: Date.now() }),
}));
vi.mock("@/services/intake/intake-service", () => ({ listings: { refresh: vi.fn(), call: vi.fn() } }));
vi.mock("@/services/intake/intake-store", () => ({
  intakeStore: {
    use: (select: (state: object) => unknown) =>
      select({ platformVenuesAsOf: { v1: "2999-01-01T00:00:00Z" }, platformVenueErrors: {} }),
  },
}));
vi.mock("@/domain/business-date", () => ({ useBusinessDate: () => "2026-03-07" }));
vi.mock("@/native/store", () => ({ getItem: vi.fn(async () => undefined), setItem: vi.fn() }));
vi.mock("@/ui", async (original) => {
  const real = await original<typeof import("@/ui")>();
  return { ...real, toast: { ...real.toast, success: vi.fn(), error: vi.fn() } };
});

const container = document.body.appendChild(document.createElement("div"));
afterEach(() => vi.clearAllMocks());

/** Wolt, said open a minute ago, outside the venue's hours (it has none today). */
const wolt = (state: ListingRow["state"], verdict = "open") => {
  const said = { verdict, asOf: new Date(Date.now() - 60_000).toISOString(), source: "queried" };
  return {
    ...{ bridgeVenueId: "v1", brands: ["house"], platform: "wolt", name: "Harbour", key: "v1::wolt" },
    ...{ zone: "UTC", venueZone: "UTC", zoneConfigured: true, hours: undefined, fallbackHours: [] },
    ...{ state, openness: said, reported: said, stream: state === "stale" ? "connecting" : "live" },
    ...{ listing: { closureDurations: [] }, asOf: new Date().toISOString(), error: undefined },
  };
};

it("says every listing is in step only once their word is fresh, not while the stream comes up", async () => {
  shown.rows = [wolt("stale")];
  const root = createRoot(container);
  await act(async () => root.render(<OpenCheck />));
  await act(async () => {});
  expect(toast.success).not.toHaveBeenCalled();

  // Live, and still open after closing time: out of step.
  shown.rows = [wolt("open")];
  await act(async () => root.render(<OpenCheck />));
  await vi.waitFor(() =>
    expect(document.body.textContent).toContain("Still open on Wolt after closing time."),
  );
  expect(toast.success).not.toHaveBeenCalled();
  // Nor is it told that the listing should be trading now.
  expect(document.body.textContent).not.toContain("should be trading now");
  act(() => root.unmount());
});

it("says so once a listing's fresh word is in step with its hours", async () => {
  shown.rows = [wolt("closed", "closed")];
  const root = createRoot(container);
  await act(async () => root.render(<OpenCheck />));
  await vi.waitFor(() => expect(toast.success).toHaveBeenCalledTimes(1));
  expect(vi.mocked(toast.success).mock.calls[0]?.[0]).toBe(
    "Online orders — every listing is in step with its hours",
  );
  act(() => root.unmount());
});
