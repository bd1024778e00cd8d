import { type RefObject, useEffect, useEffectEvent } from "react";

const TEXT_ENTRY = "input, textarea, select, [contenteditable]:not([contenteditable=false])";
const PRESSABLE = "button, a[href], summary, [role=button], [role=link], [role=tab], [role^=menuitem]";
const KEY_NAMES: Record<string, string> = { ".": ".", ",": ".", Backspace: "Del", Delete: "Clear" };

/** The keypads that listen, oldest first. Only the last one hears a key. */
const listening: object[] = [];

const focusIsIn = (selector: string) => Boolean(document.activeElement?.closest(selector));

/** Lets a physical keyboard work the keypad drawn in `pad`. */
export function usePhysicalKeys(
  pad: RefObject<HTMLElement | null>,
  enabled: boolean,
  onKey: (key: string) => void,
  onEnter: (() => void) | undefined,
) {
  const handle = useEffectEvent((event: KeyboardEvent) => {
    if (listening.at(-1) !== pad || event.defaultPrevented) return;
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (pad.current?.closest("[aria-hidden=true], [inert]") || focusIsIn(TEXT_ENTRY)) return;

    const key = /^\d$/.test(event.key) ? event.key : KEY_NAMES[event.key];
    if (key) onKey(key);
    else if (event.key === "Enter" && onEnter && !focusIsIn(PRESSABLE)) onEnter();
    else return;
    event.preventDefault();
  });

  useEffect(() => {
    if (!enabled) return;
    const listener = (event: KeyboardEvent) => handle(event);
    listening.push(pad);
    window.addEventListener("keydown", listener);
    return () => {
      listening.splice(listening.indexOf(pad), 1);
      window.removeEventListener("keydown", listener);
    };
  }, [enabled, pad]);
}
