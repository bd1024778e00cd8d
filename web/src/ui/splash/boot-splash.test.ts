import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { holdBootSplash, releaseBootSplash } from "./boot-splash";

const splash = () => document.getElementById("boot-splash");

beforeEach(() => {
  vi.useFakeTimers();
  document.body.innerHTML = '<div id="boot-splash" data-intro-ms="1550" data-t0="0"></div>';
});
afterEach(() => vi.useRealTimers());

it.each([
  [200, 450],
  [900, 250],
])("with %i ms of intro to go, is gone after %i ms", async (restMs, goneAfterMs) => {
  await vi.advanceTimersByTimeAsync(1550 - restMs);
  void releaseBootSplash();
  await vi.advanceTimersByTimeAsync(goneAfterMs - 1);
  expect(splash()).not.toBeNull();
  await vi.advanceTimersByTimeAsync(1);
  expect(splash()).toBeNull();
});

it("comes back for a hold taken during the fade, and goes however briefly it was held", async () => {
  void releaseBootSplash();
  await vi.advanceTimersByTimeAsync(100);
  const giveBack = holdBootSplash();
  expect(splash()?.className).toBe("");
  giveBack();
  await vi.advanceTimersByTimeAsync(500);
  expect(splash()).toBeNull();
});
