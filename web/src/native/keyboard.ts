import { useEffect, useState } from "react";
import { commands } from "./bindings.gen";
import { listen } from "./transport";

export function toggleKeyboard() {
  commands.toggleVirtualKeyboard().catch(() => {});
}

/** Whether this device has no physical keyboard, followed as one is plugged in and out. */
export function useNeedsVirtualKeyboard(): boolean {
  const [attached, setAttached] = useState(true);
  useEffect(() => {
    commands.checkPhysicalKeyboard().then(setAttached, () => {});
    return listen<boolean>("keyboard-state-changed", setAttached);
  }, []);
  return !attached;
}
