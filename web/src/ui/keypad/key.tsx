import { type ComponentProps, type ReactNode, useLayoutEffect, useRef } from "react";
import { cn } from "../cn";

const KINDS = {
  digit: "bg-fg font-semibold text-display text-surface",
  action: "border-border bg-surface-subtle font-semibold",
  preset: "border-border-strong bg-surface-elevated font-bold",
};

interface KeyProps extends ComponentProps<"button"> {
  kind: keyof typeof KINDS;
  onPress: () => void;
}

/** A key may close its dialog while the finger is down; the lift must not then press what lay underneath. */
function swallowClickOfTouch(key: HTMLElement) {
  key.addEventListener("touchend", (lift) => lift.preventDefault(), { once: true });
}

/** The smallest that a key's word is made, against the size it was given. */
const SMALLEST = 0.6;

/**
 * A key's word that grows smaller, as far as it must, rather than run past the key's edges: "Clear" of a phone's
 * keypad is one word too long for its key in some languages. Words still wrap between them first.
 */
function Fitted({ children }: { children: ReactNode }) {
  const word = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    const element = word.current;
    const key = element?.parentElement;
    if (!element || !key) return;
    const fit = () => {
      element.style.fontSize = "";
      const given = Number.parseFloat(getComputedStyle(element).fontSize);
      for (
        let size = given;
        element.scrollWidth > element.clientWidth && size > given * SMALLEST;
        size -= 0.5
      )
        element.style.fontSize = `${size - 0.5}px`;
    };
    fit();
    const watch = new ResizeObserver(fit);
    watch.observe(key);
    return () => watch.disconnect();
  });
  return (
    <span ref={word} className="min-w-0 max-w-full px-0.5 leading-tight">
      {children}
    </span>
  );
}

/** A keypad key. It acts as the finger lands, not as it lifts, and leaves the focus where it is. */
export function Key({ kind, onPress, className, children, ...props }: KeyProps) {
  return (
    <button
      type="button"
      data-slot="numpad-key"
      data-kind={kind}
      className={cn(
        "grid min-w-0 touch-none place-items-center rounded-xl border border-transparent tabular-nums",
        "active:opacity-70 disabled:pointer-events-none disabled:opacity-45",
        KINDS[kind],
        className,
      )}
      onPointerDown={(event) => {
        event.preventDefault();
        if (event.pointerType === "touch") swallowClickOfTouch(event.currentTarget);
        if (event.button === 0) onPress();
      }}
      // A click without pointer detail comes from the keyboard.
      onClick={(event) => event.detail === 0 && onPress()}
      {...props}
    >
      {kind === "action" ? <Fitted>{children}</Fitted> : children}
    </button>
  );
}
