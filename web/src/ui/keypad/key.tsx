import type { ComponentProps } from "react";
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
        kind === "action" && "@container",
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
      {kind === "action" ? (
        // A word of a narrow key (a phone's "Clear" in Russian) grows smaller rather than run past its edges.
        <span className="max-w-full px-0.5 text-[length:min(1em,16cqi)] leading-tight [overflow-wrap:anywhere]">
          {children}
        </span>
      ) : (
        children
      )}
    </button>
  );
}
