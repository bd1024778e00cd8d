// A kiosk takes touches and nothing else: no keys, no context menu, no selecting, dragging or zooming.

import { useEffect } from "react";

function stop(event: Event) {
  event.preventDefault();
  event.stopPropagation();
}

const ALWAYS = ["keydown", "keyup", "contextmenu", "selectstart", "dragstart", "gesturestart"];

/** Installed on the window for as long as the kiosk screen is mounted. */
export function useInputGuard() {
  useEffect(() => {
    const wheel = (event: WheelEvent) => {
      if (event.ctrlKey || event.metaKey) stop(event);
    };
    const auxclick = (event: MouseEvent) => {
      if (event.button === 1) stop(event);
    };
    const options = { capture: true, passive: false };
    for (const type of ALWAYS) window.addEventListener(type, stop, options);
    window.addEventListener("wheel", wheel, options);
    window.addEventListener("auxclick", auxclick, options);
    return () => {
      for (const type of ALWAYS) window.removeEventListener(type, stop, options);
      window.removeEventListener("wheel", wheel, options);
      window.removeEventListener("auxclick", auxclick, options);
    };
  }, []);
}
