// The element that every guest screen is drawn in: named for skins, themed, and drawn at the venue's scale.

import type { CSSProperties, ReactNode } from "react";
import { cn } from "@/ui";

export const KIOSK_PHASES = [
  "idle",
  "order-type",
  "catalog",
  "placed",
  "closed",
  "counter",
  "refused",
] as const;

export type KioskPhase = (typeof KIOSK_PHASES)[number];

/** What a worn skin hands the screens. Without one the kiosk wears the application's own look. */
export interface KioskLook {
  /** The skin's `id`, which its stylesheet is scoped to. */
  skinId: string;
  theme: "light" | "dark";
  /** Colour, radius and typeface variables. */
  variables?: CSSProperties;
  /** The skin's stylesheet, already scoped and with its files' addresses. */
  css?: string;
  pictures: {
    mark?: string;
    idleBackground?: string;
    orderingBackground?: string;
    categoryFallback?: string;
  };
  /** The idle screen's screensaver; `still` on the closed screen. */
  screensaver?: (still: boolean) => ReactNode;
}

export const SCALE_PERCENTS = [50, 67, 75, 90, 100, 110, 125, 150];

/** The venue's scale for this kiosk: its own entry, else the venue's; anything else is 100. */
export function scaleOf(
  scale: { percent: number; devices: Record<string, number> } | undefined,
  deviceId: string,
) {
  const wanted = scale?.devices[deviceId] ?? scale?.percent;
  return wanted !== undefined && SCALE_PERCENTS.includes(wanted) ? wanted : 100;
}

interface KioskFrameProps {
  phase: KioskPhase;
  look: KioskLook;
  percent: number;
  children: ReactNode;
  onPointerDownCapture?(event: React.PointerEvent): void;
}

/** A percent p draws a canvas of the real size divided by p/100, scaled by p/100, keeping real size floors. */
export function KioskFrame({ phase, look, percent, children, onPointerDownCapture }: KioskFrameProps) {
  const factor = percent / 100;
  const canvas: CSSProperties = {
    width: `${100 / factor}%`,
    height: `${100 / factor}%`,
    transform: factor === 1 ? undefined : `scale(${factor})`,
    transformOrigin: "top left",
    ["--kiosk-target-min" as string]: `${44 / factor}px`,
    ["--kiosk-text-min" as string]: `${14 / factor}px`,
    ...look.variables,
  };
  return (
    <div className="relative h-full w-full overflow-hidden bg-app-bg">
      {look.css && <style data-kiosk-skin-css="">{look.css}</style>}
      <div
        data-kiosk="screen"
        data-phase={phase}
        data-theme={look.theme}
        data-skin={look.skinId}
        className={cn(
          "kiosk-screen absolute start-0 top-0 flex select-none flex-col overflow-hidden bg-app-bg text-fg",
          "text-[length:clamp(1.05rem,0.9vmin+0.7rem,1.9rem)] [container-type:size]",
        )}
        style={canvas}
        onPointerDownCapture={onPointerDownCapture}
      >
        {children}
      </div>
    </div>
  );
}
