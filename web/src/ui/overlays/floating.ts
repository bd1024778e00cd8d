/** The look shared by everything that opens beside its trigger, and by the rows inside. */

import { cn } from "../cn";

/** How far it stands from its trigger and from the edge of the screen. */
export const FLOATING_PLACEMENT = { sideOffset: 6, collisionPadding: 12 } as const;

export const FLOATING_PANEL = [
  "z-50 max-h-(--radix-popper-available-height) max-w-[calc(100vw-1.5rem)] origin-(--radix-popper-transform-origin)",
  "animate-pop overflow-y-auto rounded-xl border bg-surface-elevated p-1.5 text-fg shadow-overlay outline-none",
].join(" ");

/** The props of such a panel: its place, the shared look, then its own look and the caller's class. */
export function floatingPanel(look: string, className?: string) {
  return {
    "data-slot": "floating-panel",
    ...FLOATING_PLACEMENT,
    className: cn(FLOATING_PANEL, look, className),
  };
}

export const FLOATING_ROW = [
  "flex min-h-11 cursor-pointer items-center gap-3 rounded-lg px-3 py-1.5 outline-none",
  "data-disabled:pointer-events-none data-highlighted:bg-fg/8 data-disabled:opacity-45",
].join(" ");
