import { useCallback, useEffect, useState } from "react";
import type { Lane } from "./board";

/** A lane left alone at full screen goes back to the board after this long. */
const EXPANDED_IDLE_MS = 60_000;

/** One lane drawn over the whole board, until Escape or a minute without a touch, a scroll or a key. */
export function useExpandedLane() {
  const [expanded, setExpanded] = useState<Lane>();
  const collapse = useCallback(() => setExpanded(undefined), []);

  useEffect(() => {
    if (!expanded) return;
    let timer = setTimeout(collapse, EXPANDED_IDLE_MS);
    const stillHere = (event: Event) => {
      if (event instanceof KeyboardEvent && event.key === "Escape") return collapse();
      clearTimeout(timer);
      timer = setTimeout(collapse, EXPANDED_IDLE_MS);
    };
    const kinds = ["pointerdown", "keydown", "wheel", "scroll", "touchstart"] as const;
    for (const kind of kinds) addEventListener(kind, stillHere, { capture: true, passive: true });
    return () => {
      clearTimeout(timer);
      for (const kind of kinds) removeEventListener(kind, stillHere, { capture: true });
    };
  }, [expanded, collapse]);

  return { expanded, expand: setExpanded, collapse };
}
