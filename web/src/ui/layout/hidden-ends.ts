import { type RefObject, useLayoutEffect, useState } from "react";

/**
 * Whether a part that scrolls holds more before or after what shows: sideways for a row, from top to bottom for
 * a column. Set them on it as `data-more-before` and `data-more-after`, which its faded ends go by.
 */
export function useHiddenEnds(ref: RefObject<HTMLElement | null>, axis: "x" | "y" = "x") {
  const [ends, setEnds] = useState({ before: false, after: false });
  useLayoutEffect(() => {
    const part = ref.current;
    if (!part) return;
    const update = () => {
      // In a right-to-left row the offset runs below zero.
      const scrolled = Math.abs(axis === "x" ? part.scrollLeft : part.scrollTop);
      const room = axis === "x" ? part.scrollWidth - part.clientWidth : part.scrollHeight - part.clientHeight;
      const next = { before: scrolled > 1, after: room - scrolled > 1 };
      setEnds((now) => (now.before === next.before && now.after === next.after ? now : next));
    };
    update();
    part.addEventListener("scroll", update, { passive: true });
    const observer = new ResizeObserver(update);
    observer.observe(part);
    for (const child of part.children) observer.observe(child);
    // What comes or goes inside changes how far it reaches without resizing the part or what it observed.
    const changes = new MutationObserver(() => {
      for (const child of part.children) observer.observe(child);
      update();
    });
    changes.observe(part, { childList: true });
    return () => {
      part.removeEventListener("scroll", update);
      observer.disconnect();
      changes.disconnect();
    };
  }, [ref, axis]);
  return ends;
}

/** How far a part fades at an end where it is cut, in pixels: its custom property `fade`, which is in rem. */
export function fadeOf(part: HTMLElement, fade: `--${string}`): number {
  const rem = Number.parseFloat(getComputedStyle(document.documentElement).fontSize);
  return (Number.parseFloat(getComputedStyle(part).getPropertyValue(fade)) || 0) * rem;
}
