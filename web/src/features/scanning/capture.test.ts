import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { captureScans, isPlausible, type Scan } from "./capture";

/** Types `text` with `gapMs` between keys, then presses `end` if given. */
function type(text: string, gapMs: number, end?: string) {
  for (const key of text) {
    window.dispatchEvent(new KeyboardEvent("keydown", { key, cancelable: true }));
    vi.advanceTimersByTime(gapMs);
  }
  if (!end) return true;
  return window.dispatchEvent(new KeyboardEvent("keydown", { key: end, cancelable: true }));
}

describe("keyboard capture", () => {
  let scans: Scan[];
  let stop: () => void;
  const listen = (terminator: "enter" | "none", idleMs = 60) => {
    stop = captureScans({
      terminator,
      idleMs,
      keyboard: true,
      paste: false,
      onScan: (scan) => scans.push(scan),
    });
  };

  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "performance"] });
    scans = [];
  });
  afterEach(() => {
    stop();
    vi.useRealTimers();
  });

  it("takes eight characters ended by Enter however slowly typed, and not seven", () => {
    listen("enter");
    expect(type("1234567", 0, "Enter")).toBe(true);
    expect(type("12345678", 400, "Enter")).toBe(false);
    expect(scans.map((scan) => [scan.text, isPlausible(scan)])).toEqual([
      ["1234567", false],
      ["12345678", true],
    ]);
  });

  it("without a terminator, counts a burst only when no gap was longer than 50 ms", () => {
    listen("none");
    type("12345678", 20);
    vi.advanceTimersByTime(60);
    type("12345678", 55);
    vi.advanceTimersByTime(60);
    expect(scans.map(isPlausible)).toEqual([true, false]);
    expect(scans[0]?.diagnostic).toMatchObject({ terminatedBy: "idle", length: 8, maxGapMs: 20 });
  });

  it("ends a burst that lost its Enter only after 1500 ms, as ended on the pause", () => {
    listen("enter");
    type("4006381333931", 5);
    vi.advanceTimersByTime(1400);
    expect(scans).toEqual([]);
    vi.advanceTimersByTime(200);
    expect(scans[0]?.diagnostic.terminatedBy).toBe("idle");
  });

  it("leaves keys aimed at a text field to it, but not those aimed at a switch", () => {
    listen("enter");
    const field = document.body.appendChild(document.createElement("input"));
    const box = document.body.appendChild(
      Object.assign(document.createElement("input"), { type: "checkbox" }),
    );
    for (const target of [field, box]) {
      for (const key of "12345678")
        target.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true }));
      target.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
    }
    expect(scans.map((scan) => scan.text)).toEqual(["12345678"]);
    field.remove();
    box.remove();
  });

  it("stops at 4096 characters", () => {
    listen("enter");
    type("x".repeat(4100), 0);
    expect(scans[0]?.diagnostic).toMatchObject({ terminatedBy: "overflow", length: 4096 });
  });
});
