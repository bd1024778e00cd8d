// The element that every guest screen is drawn in: named for skins, themed, and drawn at the venue's scale.

import type { CSSProperties, ReactNode } from "react";
import type { KioskLook, KioskPhase } from "@/domain/kiosk-skin";
import { cn } from "@/ui";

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
    <div className="relative h-full w-full overflow-hidden bg-app-bg [container-type:size]">
      {look.css && <style data-kiosk-skin-css="">{look.css}</style>}
      <div
        data-kiosk="screen"
        data-phase={phase}
        data-theme={look.theme}
        data-skin={look.skinId}
        className={cn(
          "kiosk-screen absolute start-0 top-0 flex select-none flex-col overflow-hidden bg-app-bg text-fg",
          "text-[length:clamp(1.05rem,0.9cqmin+0.7rem,1.9rem)]",
        )}
        style={canvas}
        onPointerDownCapture={onPointerDownCapture}
      >
        {children}
      </div>
    </div>
  );
}
