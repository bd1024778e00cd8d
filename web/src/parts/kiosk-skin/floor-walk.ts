// The floor check's walk: the real guest screens drawn off screen in a skin, at both panel sizes and in each of
// its themes, walked through by pressing their named parts, and measured for what a guest could no longer use.

import { createElement } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { sleep } from "@/base/sleep";
import {
  countMarks,
  FLOOR_PARTS,
  type FloorFinding,
  type FloorState,
  type KioskGuestScreenProps,
  type KioskLook,
  type MarkCounts,
  measureFloor,
  type ScreenFinding,
} from "@/domain/kiosk-skin";
import { slots } from "@/domain/slots";
import { Slot } from "../slot";

const FLOOR_SETTLE_MS = 320;
const FLOOR_SIZES = [
  [1080, 1920],
  [1920, 1080],
] as const;

const frame = () => new Promise((done) => requestAnimationFrame(() => done(undefined)));
const settle = async () => {
  await sleep(FLOOR_SETTLE_MS);
  await frame();
};

/**
 * How long a screen may take to come up after a press before the walk gives up on it: a screen loaded on first use
 * can take seconds on a busy device, and a part that never comes only costs the check this wait.
 */
const FLOOR_WAIT_MS = 10_000;

function pressable(container: Element, part: string, state: FloorState): HTMLElement | undefined {
  const candidates = [...container.querySelectorAll<HTMLElement>(`[data-kiosk="${part}"]`)];
  return state === "sheet"
    ? candidates.find((element) => element.getAttribute("data-state") === "available")
    : candidates[0];
}

/** What `find` finds, waiting a frame at a time while a screen loaded on first use comes up. */
async function awaited<T>(find: () => T | null | undefined): Promise<T | undefined> {
  const until = performance.now() + FLOOR_WAIT_MS;
  let found = find();
  while (!found && performance.now() < until) {
    await frame();
    found = find();
  }
  return found ?? undefined;
}

/** Presses the part once it is drawn: a busy device may draw the screen before it a few frames late. */
async function press(container: Element, part: string, state: FloorState): Promise<boolean> {
  const target = await awaited(() => pressable(container, part, state));
  if (!target) return false;
  target.click();
  return true;
}

type Walked = Map<FloorState, { findings: ScreenFinding[]; marks: MarkCounts }>;

/** Draws the screens in a look at one size and walks them; the findings and mark counts of each state reached. */
async function walk(
  look: KioskLook,
  [width, height]: readonly [number, number],
  baseline?: Walked,
): Promise<Walked> {
  const container = document.createElement("div");
  Object.assign(container.style, {
    position: "fixed",
    left: "0",
    top: "0",
    width: `${width}px`,
    height: `${height}px`,
    opacity: "0",
    pointerEvents: "none",
    zIndex: "-1",
    overflow: "hidden",
    contain: "strict",
  });
  container.setAttribute("aria-hidden", "true");
  container.inert = true;
  document.body.append(container);
  const root = createRoot(container);
  const walked: Walked = new Map();
  try {
    flushSync(() =>
      root.render(
        createElement(Slot<KioskGuestScreenProps>, {
          of: slots.kioskGuestScreen,
          look,
          percent: 100,
          venue: "floor",
        }),
      ),
    );
    await document.fonts?.ready;
    await settle();
    for (const { state, press: part } of FLOOR_PARTS) {
      if (part) {
        if (!(await press(container, part, state))) break;
        if (state === "cart") {
          await settle();
          if (!(await press(container, "basket-review", state))) break;
        }
        await settle();
      }
      const screen = await awaited(() => container.querySelector('[data-kiosk="screen"]'));
      if (!screen) break;
      const marks = countMarks(screen);
      walked.set(state, { findings: measureFloor(screen, state, baseline?.get(state)?.marks), marks });
    }
  } finally {
    root.unmount();
    container.remove();
  }
  return walked;
}

/**
 * Every way a skin leaves a guest stranded, at most one for each check and part. `looks` gives the skin in each of
 * its themes; `baseline` is the default skin's look.
 */
export async function runFloorCheck(
  looks: readonly KioskLook[],
  baseline: KioskLook,
): Promise<FloorFinding[]> {
  const findings: FloorFinding[] = [];
  for (const size of FLOOR_SIZES) {
    const base = await walk(baseline, size);
    // A baseline that reached no screen would pass every skin: that is a fault of this build, not a pass.
    if (base.size < FLOOR_PARTS.length) throw new Error("the floor check could not walk the kiosk screens");
    for (const look of looks) {
      const walked = await walk(look, size, base);
      for (const { findings: found } of walked.values()) {
        for (const finding of found)
          findings.push({ ...finding, size: `${size[0]} × ${size[1]}`, theme: look.theme });
      }
    }
  }
  const seen = new Set<string>();
  return findings.filter(({ check, part }) => {
    const key = `${check}|${part}`;
    if (seen.has(key)) return false;
    seen.add(key);
    return true;
  });
}
