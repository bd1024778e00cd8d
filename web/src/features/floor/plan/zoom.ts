// Pinching and Ctrl with the wheel, both of which keep the spot under the pointer in its place.

import { type RefObject, useEffect, useEffectEvent } from "react";
import { flushSync } from "react-dom";
import type { Zooming } from "./canvas";
import type { Point } from "./plan";

export const ZOOM = { min: 100, max: 300, step: 25 };
const PERCENT_PER_WHEEL_PIXEL = 0.25;

export const clamp = (value: number, min: number, max: number) => Math.max(min, Math.min(max, value));

function pinchOf({ touches }: TouchEvent) {
  const [first, second] = touches;
  if (!first || !second) return undefined;
  return {
    spread: Math.hypot(first.clientX - second.clientX, first.clientY - second.clientY),
    middle: { x: (first.clientX + second.clientX) / 2, y: (first.clientY + second.clientY) / 2 },
  };
}

type Element = RefObject<HTMLElement | null>;

export function useZoomGestures(viewport: Element, sheet: Element, { zoom, onZoom }: Zooming) {
  const zoomAt = useEffectEvent((anchor: Point, change: (percent: number) => number) => {
    if (!sheet.current) return;
    const before = sheet.current.getBoundingClientRect();
    flushSync(() => onZoom(clamp(change(zoom), ZOOM.min, ZOOM.max)));
    const after = sheet.current.getBoundingClientRect();
    const growth = after.width / before.width;
    viewport.current?.scrollBy(
      after.x + (anchor.x - before.x) * growth - anchor.x,
      after.y + (anchor.y - before.y) * growth - anchor.y,
    );
  });

  useEffect(() => {
    let lastSpread: number | undefined;

    function onWheel(event: WheelEvent) {
      if (!event.ctrlKey) return;
      event.preventDefault();
      zoomAt(
        { x: event.clientX, y: event.clientY },
        (percent) => percent - event.deltaY * PERCENT_PER_WHEEL_PIXEL,
      );
    }

    function onTouch(event: TouchEvent) {
      const pinch = pinchOf(event);
      if (pinch && event.cancelable) event.preventDefault();
      const factor = pinch && lastSpread && event.type === "touchmove" && pinch.spread / lastSpread;
      if (factor) zoomAt(pinch.middle, (percent) => percent * factor);
      lastSpread = pinch?.spread;
    }

    // React's own listeners are passive, and could not keep the page from zooming as well.
    const listening = new AbortController();
    const options = { passive: false, signal: listening.signal };
    viewport.current?.addEventListener("wheel", onWheel, options);
    viewport.current?.addEventListener("touchstart", onTouch, options);
    viewport.current?.addEventListener("touchmove", onTouch, options);
    return () => listening.abort();
  }, [viewport]);
}
