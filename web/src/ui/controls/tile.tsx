import type { ComponentProps } from "react";
import { cn } from "../cn";

/** A card that is pressed as a whole: a product, a person, a page. With `selected` it is a toggle. */
export function Tile({ selected, className, ...props }: ComponentProps<"button"> & { selected?: boolean }) {
  return (
    <button
      type="button"
      data-slot="tile"
      aria-pressed={props.role ? undefined : selected}
      className={cn(
        "flex min-h-11 min-w-0 gap-3 rounded-xl border bg-surface p-3 text-start shadow-card",
        "transition-colors duration-100 hover:border-border-strong hover:bg-surface-elevated active:bg-accent",
        "disabled:pointer-events-none disabled:opacity-45",
        selected &&
          "border-primary bg-primary-soft ring-1 ring-primary hover:border-primary hover:bg-primary-soft",
        className,
      )}
      {...props}
    />
  );
}
