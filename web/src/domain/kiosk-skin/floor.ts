// The floor check's measures: what a guest could no longer use on a guest screen drawn in a skin, by state. The
// screens are drawn and walked through by `parts/kiosk-skin/floor-walk.ts`.

import { contrastRatio } from "./contrast";
import type { KioskTheme } from "./limits";
import { refusal, type SkinRefusal } from "./refusals";

const FLOOR_TARGET = 44;
const FLOOR_TEXT = 14;
const TARGET_TOLERANCE = 0.5;
const TEXT_TOLERANCE = 0.01;
const SHOWN_SHARE = 0.8;
const OPACITY_FLOOR = 0.5;

export type FloorState = "idle" | "order-type" | "catalog" | "category" | "sheet" | "cart";

export const FLOOR_PARTS: readonly { state: FloorState; press?: string; parts: readonly string[] }[] = [
  { state: "idle", parts: ["language-picker", "language"] },
  { state: "order-type", press: "language", parts: ["order-type-choice"] },
  {
    state: "catalog",
    press: "order-type-choice",
    parts: ["header", "start-over", "category-grid", "category-tile", "basket"],
  },
  { state: "category", press: "category-tile", parts: ["item-grid", "item-tile", "item-name", "item-price"] },
  { state: "sheet", press: "item-tile", parts: ["sheet", "sheet-title", "sheet-add"] },
  { state: "cart", press: "sheet-add", parts: ["cart", "cart-line", "cart-total", "confirm"] },
];

const TEXT_PARTS = [
  "language",
  "order-type-choice",
  "start-over",
  "item-name",
  "item-price",
  "sheet-title",
  "sheet-add",
  "basket-review",
  "cart-total",
  "confirm",
  "idle-line",
];

const FLOOR_MARKS = { allergens: "allergen-chip", badges: "status-badge" } as const;

export interface FloorFinding {
  reason: "floor";
  check: "target_small" | "part_missing" | "part_hidden" | "text_small" | "text_contrast" | "marks_lost";
  state: FloorState;
  part: string;
  measure: string;
  size: string;
  theme: KioskTheme;
}

export interface MarkCounts {
  allergens: number;
  badges: number;
}

type Rgba = [number, number, number, number];

/** A computed colour: "rgb(…)" or "rgba(…)", the alpha a number or a percentage. */
function parseRgb(text: string): Rgba | undefined {
  const found = /^rgba?\(\s*([\d.]+)[\s,]+([\d.]+)[\s,]+([\d.]+)(?:\s*[,/]\s*([\d.]+)(%?))?\s*\)$/.exec(
    text.trim(),
  );
  if (!found) return undefined;
  const alpha = found[4] === undefined ? 1 : Number(found[4]) / (found[5] ? 100 : 1);
  return [Number(found[1]), Number(found[2]), Number(found[3]), alpha];
}

function clips(element: Element, screen: Element): boolean {
  if (element === screen) return true;
  const { overflowX, overflowY } = getComputedStyle(element);
  return overflowX !== "visible" || overflowY !== "visible";
}

/** How much of an element can be seen inside the screen, from 0 to 1. */
function shownShare(element: Element, screen: Element): number {
  const box = element.getBoundingClientRect();
  const area = box.width * box.height;
  if (area <= 0) return 0;
  let opacity = 1;
  let [left, top, right, bottom] = [box.left, box.top, box.right, box.bottom];
  for (let node: Element | null = element; node; node = node.parentElement) {
    const style = getComputedStyle(node);
    if (style.display === "none" || style.visibility === "hidden" || style.visibility === "collapse")
      return 0;
    opacity *= Number(style.opacity);
    if (opacity < OPACITY_FLOOR) return 0;
    if (node !== element && clips(node, screen)) {
      const clip = node.getBoundingClientRect();
      left = Math.max(left, clip.left);
      top = Math.max(top, clip.top);
      right = Math.min(right, clip.right);
      bottom = Math.min(bottom, clip.bottom);
    }
    if (node === screen) break;
  }
  const shown = Math.max(0, right - left) * Math.max(0, bottom - top);
  return shown / area;
}

/** The opaque colour behind an element, or none when a picture or a translucent layer makes it unknown. */
function groundBehind(element: Element, screen: Element): Rgba | undefined {
  for (let node: Element | null = element; node; node = node.parentElement) {
    const style = getComputedStyle(node);
    if (style.backgroundImage && style.backgroundImage !== "none") return undefined;
    const colour = parseRgb(style.backgroundColor);
    if (colour && colour[3] >= 0.99) return colour;
    if (colour && colour[3] > 0.01) return undefined;
    if (node === screen) break;
  }
  return undefined;
}

export function countMarks(screen: Element): MarkCounts {
  const count = (slot: string) =>
    [...screen.querySelectorAll(`[data-slot="${slot}"]`)].filter((mark) => shownShare(mark, screen) > 0)
      .length;
  return { allergens: count(FLOOR_MARKS.allergens), badges: count(FLOOR_MARKS.badges) };
}

const labelOf = (element: Element) =>
  (element.getAttribute("aria-label") ?? element.textContent ?? "").replace(/\s+/g, " ").trim().slice(0, 40);

/** A finding of one screen, before the size and the theme it was met at. */
export type ScreenFinding = Omit<FloorFinding, "size" | "theme">;

/** The findings of one screen in one state. */
export function measureFloor(
  screen: Element,
  state: FloorState,
  baseline: MarkCounts | undefined,
): ScreenFinding[] {
  const findings: ScreenFinding[] = [];
  const add = (check: ScreenFinding["check"], part: string, measure: string) =>
    findings.push({ reason: "floor", check, state, part, measure });

  for (const target of screen.querySelectorAll('button, [role="button"], a[href]')) {
    if (shownShare(target, screen) <= 0) continue;
    const { width, height } = target.getBoundingClientRect();
    if (width + TARGET_TOLERANCE < FLOOR_TARGET || height + TARGET_TOLERANCE < FLOOR_TARGET) {
      add(
        "target_small",
        target.getAttribute("data-kiosk") ?? labelOf(target),
        `${Math.round(width)} × ${Math.round(height)}`,
      );
    }
  }
  const required = FLOOR_PARTS.find((entry) => entry.state === state)?.parts ?? [];
  for (const part of required) {
    const found = [...screen.querySelectorAll(`[data-kiosk="${part}"]`)];
    if (found.length === 0) add("part_missing", part, "0");
    else {
      const hidden = found.filter((element) => shownShare(element, screen) < SHOWN_SHARE).length;
      if (hidden > 0) add("part_hidden", part, `${hidden} of ${found.length}`);
    }
  }
  for (const part of TEXT_PARTS) {
    const element = [...screen.querySelectorAll(`[data-kiosk="${part}"]`)].find(
      (candidate) => shownShare(candidate, screen) >= SHOWN_SHARE,
    );
    if (!element) continue;
    const style = getComputedStyle(element);
    const size = Number.parseFloat(style.fontSize);
    if (size + TEXT_TOLERANCE < FLOOR_TEXT) {
      add("text_small", part, `${size.toFixed(1)} px`);
      continue;
    }
    const ink = parseRgb(style.color);
    const ground = groundBehind(element, screen);
    if (!ink || ink[3] < 0.99 || !ground) continue;
    const ratio = contrastRatio(ink, ground);
    const minimum = size >= 24 ? 3 : 4.5;
    if (ratio < minimum) add("text_contrast", part, `${ratio.toFixed(2)}:1`);
  }
  if (baseline) {
    const counts = countMarks(screen);
    if (counts.allergens < baseline.allergens) {
      add("marks_lost", "allergen marks", `${counts.allergens} of ${baseline.allergens}`);
    }
    if (counts.badges < baseline.badges)
      add("marks_lost", "status badges", `${counts.badges} of ${baseline.badges}`);
  }
  return findings;
}

/** A finding as the package's refusal. */
export function floorRefusal(finding: FloorFinding): SkinRefusal {
  const { check, reason: _floor, ...facts } = finding;
  return refusal(`floor_${check}`, facts);
}
