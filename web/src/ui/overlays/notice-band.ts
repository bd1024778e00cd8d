// Where the notifications lie, so that what has controls can keep out from under them.

import { createContext, type RefObject, use, useLayoutEffect, useRef, useState } from "react";
import { create } from "zustand";

export interface BandRect {
  top: number;
  bottom: number;
  left: number;
  right: number;
}

/** Room left between a notice and what it would otherwise touch. */
export const BAND_GAP_PX = 8;

/** The notices' own entrance and exit take this long; they are measured again once they are still. */
const SETTLE_MS = 450;

/** The band as it stands: the box around the notices that are showing, in window coordinates. */
const useNoticeBand = create<{ band: BandRect | undefined }>(() => ({ band: undefined }));

const OPEN_OVERLAY = "[data-slot=dialog-content], [data-slot=sheet-content]";

function measuredBand(): BandRect | undefined {
  const toasts = document.querySelectorAll<HTMLElement>(
    "[data-sonner-toast][data-visible=true]:not([data-removed=true])",
  );
  let band: BandRect | undefined;
  for (const toast of toasts) {
    const { top, bottom, left, right, height } = toast.getBoundingClientRect();
    if (height === 0) continue;
    band = band
      ? {
          top: Math.min(band.top, top),
          bottom: Math.max(band.bottom, bottom),
          left: Math.min(band.left, left),
          right: Math.max(band.right, right),
        }
      : { top, bottom, left, right };
  }
  return band;
}

function sameBand(first: BandRect | undefined, second: BandRect | undefined): boolean {
  if (!first || !second) return first === second;
  return (
    Math.round(first.top) === Math.round(second.top) &&
    Math.round(first.bottom) === Math.round(second.bottom) &&
    Math.round(first.left) === Math.round(second.left) &&
    Math.round(first.right) === Math.round(second.right)
  );
}

/**
 * Nothing moves under a finger: for this long after a tap, and while one is held down, the band stands as it
 * was. A notice that comes meanwhile waits unseen, so it covers nothing, and the room of one that went is
 * given back only then.
 */
const STILL_MS = 700;

/** A notice waits no longer than this for the hands to be still, so that one tapping on is still told. */
const LONGEST_WAIT_MS = 2500;

let pressed = false;
let touchedAt = Number.NEGATIVE_INFINITY;
let waitingSince: number | undefined;

/** How long until the hands count as still: 0 when they are. */
function untilStill(now: number): number {
  if (pressed) return STILL_MS;
  return Math.max(0, touchedAt + STILL_MS - now);
}

function showWaitingNotices(waiting: boolean) {
  document.documentElement.toggleAttribute("data-notices-wait", waiting);
}

/**
 * Dialogs open below the band. An open one never moves up under a finger when a notice goes: the room that
 * it was given is taken back only once no dialog or sheet is open, or the window changes its size. Only a
 * band that has come to rest is held on to, since one in motion can reach further for a moment.
 */
let heldPx = 0;
let givenPx = 0;

/** Answers how long to wait before trying again, when the hands are not still; else publishes the band. */
function publish(atRest: boolean): number {
  const band = measuredBand();
  if (!sameBand(band, useNoticeBand.getState().band)) {
    const now = performance.now();
    const wait = untilStill(now);
    waitingSince ??= now;
    if (wait > 0 && now - waitingSince < LONGEST_WAIT_MS) {
      // A notice that would need more room than is given stays out of sight until the room is there.
      showWaitingNotices(grows(band, useNoticeBand.getState().band));
      return wait;
    }
    useNoticeBand.setState({ band });
  }
  waitingSince = undefined;
  showWaitingNotices(false);

  const wanted = band ? Math.ceil(band.bottom) + BAND_GAP_PX : 0;
  const overlayOpen = document.querySelector(OPEN_OVERLAY) !== null;
  const clearance = Math.max(overlayOpen ? heldPx : 0, wanted);
  if (atRest) heldPx = overlayOpen ? clearance : 0;
  if (clearance === givenPx) return 0;
  givenPx = clearance;
  if (clearance > 0) document.documentElement.style.setProperty("--notice-clear", `${clearance}px`);
  else document.documentElement.style.removeProperty("--notice-clear");
  return 0;
}

/** Whether the band reaches anywhere that the one before did not. */
function grows(band: BandRect | undefined, before: BandRect | undefined): boolean {
  if (!band) return false;
  if (!before) return true;
  return (
    band.top < before.top ||
    band.bottom > before.bottom ||
    band.left < before.left ||
    band.right > before.right
  );
}

/** Follows the notifications from now on. Answers how to stop. */
export function followNoticeBand(): () => void {
  let frame = 0;
  let settle: ReturnType<typeof setTimeout> | undefined;
  let retry: ReturnType<typeof setTimeout> | undefined;
  const tryAgainIn = (wait: number) => {
    clearTimeout(retry);
    if (wait > 0) retry = setTimeout(() => tryAgainIn(publish(true)), wait);
  };
  const soon = () => {
    cancelAnimationFrame(frame);
    frame = requestAnimationFrame(() => tryAgainIn(publish(false)));
    clearTimeout(settle);
    settle = setTimeout(() => tryAgainIn(publish(true)), SETTLE_MS);
  };
  const resized = () => {
    heldPx = 0;
    soon();
  };
  const down = () => {
    pressed = true;
    touchedAt = performance.now();
  };
  const up = () => {
    pressed = false;
    touchedAt = performance.now();
    soon();
  };
  // Notices come and go deep inside their own list; dialogs and sheets are portals beside it.
  const observer = new MutationObserver(soon);
  observer.observe(document.body, {
    childList: true,
    subtree: true,
    attributes: true,
    attributeFilter: ["data-visible", "data-removed", "data-expanded", "data-state"],
  });
  window.addEventListener("resize", resized);
  window.addEventListener("pointerdown", down, { capture: true });
  window.addEventListener("pointerup", up, { capture: true });
  window.addEventListener("pointercancel", up, { capture: true });
  soon();
  return () => {
    observer.disconnect();
    window.removeEventListener("resize", resized);
    window.removeEventListener("pointerdown", down, { capture: true });
    window.removeEventListener("pointerup", up, { capture: true });
    window.removeEventListener("pointercancel", up, { capture: true });
    cancelAnimationFrame(frame);
    clearTimeout(settle);
    clearTimeout(retry);
    showWaitingNotices(false);
  };
}

const CONTROLS =
  "button, input, select, textarea, a[href], [role=button], [role=tab], [role=radio], [role=switch], [role=checkbox], [role=combobox], [role=slider]";

function overlaps(band: BandRect, box: BandRect): boolean {
  return band.left < box.right && band.right > box.left && band.top < box.bottom && band.bottom > box.top;
}

/**
 * How far an element has to move down for no notice to lie over a control of its own: nothing while
 * none does, else below the band, with all of it.
 */
export function clearanceOf(band: BandRect | undefined, top: number, controls: BandRect[]): number {
  if (!band || !controls.some((control) => overlaps(band, control))) return 0;
  return Math.max(0, Math.ceil(band.bottom + BAND_GAP_PX - top));
}

/**
 * The room that a part of a screen leaves above itself, so that no notice lies over its controls. Give it
 * as the element's top margin; the element should start near the top of the window.
 */
function useNoticeClearance(ref: RefObject<HTMLElement | null>, { inside = false } = {}): number {
  const band = useNoticeBand((state) => (inside ? undefined : state.band));
  const [clearance, setClearance] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || !band) return setClearance(0);
    const measure = () => {
      // Measured where they stand without the room that was given.
      const given = Number.parseFloat(getComputedStyle(element).marginTop) || 0;
      const shifted = (rect: DOMRect): BandRect => ({
        top: rect.top - given,
        bottom: rect.bottom - given,
        left: rect.left,
        right: rect.right,
      });
      const controls = [...element.querySelectorAll(CONTROLS)]
        .map((control) => control.getBoundingClientRect())
        .filter((rect) => rect.width > 0 && rect.height > 0)
        .map(shifted);
      setClearance(clearanceOf(band, element.getBoundingClientRect().top - given, controls));
    };
    measure();
    // A part that was hidden, or had nothing in it yet, is measured again once it shows.
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [band, ref]);
  return clearance;
}

/** Inside a part that keeps out from under the notices, whose controls move with it. */
export const ClearOfNotices = createContext(false);

/**
 * `useNoticeClearance` with its own element: `<div {...clear} className="… transition-[margin]">`. Inside
 * another such part it gives nothing, since the outer one moves it already; wrap the children in
 * `<ClearOfNotices value>` for that.
 */
export function useClearOfNotices<Element extends HTMLElement>() {
  const ref = useRef<Element>(null);
  const clearance = useNoticeClearance(ref, { inside: use(ClearOfNotices) });
  return { ref, style: clearance ? { marginTop: clearance } : undefined };
}
