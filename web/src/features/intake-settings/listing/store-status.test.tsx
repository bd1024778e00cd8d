import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import type { StoreStatusRequest } from "../listing-calls";
import { PauseDialog } from "./store-status";
import type { ListingView } from "./use-listing";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);

const deviceZone = process.env.TZ;
let unmount = () => {};
afterEach(() => {
  unmount();
  document.body.replaceChildren();
  process.env.TZ = deviceZone;
});

/** Pauses a listing kept on `zone`'s clock until what the box is given, and answers what was asked of the platform. */
async function pauseUntil(zone: string | undefined, typed: string): Promise<StoreStatusRequest | undefined> {
  const view = {
    row: { platform: "wolt", zone, listing: { closureDurations: ["until"] } },
    details: { supportsCloseReason: false },
  } as unknown as ListingView;
  const onPaused = vi.fn(async (_request: StoreStatusRequest) => undefined);
  const root = createRoot(document.body.appendChild(document.createElement("div")));
  act(() => root.render(<PauseDialog view={view} onPaused={onPaused} onClose={() => {}} />));
  unmount = () => act(() => root.unmount());
  const box = document.querySelector('input[type="datetime-local"]') as HTMLInputElement;
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set?.call(box, typed);
    box.dispatchEvent(new Event("input", { bubbles: true }));
  });
  const pause = [...document.querySelectorAll("button")].find((each) => each.textContent === "Pause orders");
  expect(pause).toBeDefined();
  await act(async () => pause?.click());
  return onPaused.mock.calls[0]?.[0];
}

it.each([
  // A device left on UTC, in venues east and west of it, in summer and across the night.
  ["Asia/Tbilisi", "2026-07-01T18:00", "2026-07-01T14:00:00.000Z"],
  ["Europe/Lisbon", "2026-07-01T00:30", "2026-06-30T23:30:00.000Z"],
  ["America/New_York", "2026-01-15T22:15", "2026-01-16T03:15:00.000Z"],
])("reads the closed-until time on the clock of %s, not on the device's", async (zone, typed, until) => {
  process.env.TZ = "UTC";
  expect(await pauseUntil(zone, typed)).toEqual({ state: "closed", duration: "until", until });
});

it("asks nothing of the platform while no time is given", async () => {
  expect(await pauseUntil("Asia/Tbilisi", "")).toBeUndefined();
});
