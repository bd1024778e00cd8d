// The sheet on which one zone is drawn, in a window that scrolls and zooms.

import { type ComponentProps, type CSSProperties, useRef } from "react";
import { useT } from "@/i18n";
import { cn, Stepper } from "@/ui";
import type { Size } from "./plan";
import { useZoomGestures, ZOOM } from "./zoom";

/** A length in plan units, for anything inside a `Canvas`. */
export const units = (count: number) => `calc(var(--unit) * ${count})`;

const GRID_LINE = "color-mix(in srgb, var(--color-fg) 7%, transparent) 1px, transparent 1px";
const GRID: CSSProperties = {
  backgroundImage: `linear-gradient(${GRID_LINE}), linear-gradient(to right, ${GRID_LINE})`,
  backgroundSize: `${units(5)} ${units(5)}`,
};

export interface Zooming {
  zoom: number;
  onZoom(percent: number): void;
}

interface CanvasProps extends ComponentProps<"div">, Zooming {
  size: Size;
  grid?: boolean;
}

/** The least that a plan unit is drawn at: a table of the usual 10 units then has room for its amount. */
const MIN_UNIT_REM = 0.3;

/**
 * At 100 % the whole zone is in view, unless it is so tall that it would take less than half the width, or so
 * wide that its tables would be drawn too small to read.
 */
export function Canvas({ size, zoom, onZoom, grid, className, ...props }: CanvasProps) {
  const viewport = useRef<HTMLDivElement>(null);
  const sheet = useRef<HTMLDivElement>(null);
  useZoomGestures(viewport, sheet, { zoom, onZoom });

  const fittingWidth = `clamp(50cqw, (100cqh - 2px) * ${size.w / size.h}, 100cqw)`;
  // Fitted to a phone's width a table would be narrower than its amount and age: the plan scrolls there instead.
  const unit = `calc(max(${fittingWidth} / ${size.w}, ${MIN_UNIT_REM}rem) * ${zoom / 100})`;
  return (
    <div
      ref={viewport}
      dir="ltr"
      className={cn(
        "flex min-h-0 min-w-0 flex-1 touch-pan-x touch-pan-y overflow-auto [container-type:size]",
        className,
      )}
    >
      <div
        ref={sheet}
        data-slot="floor-canvas"
        className="relative isolate mx-auto shrink-0 select-none overflow-clip rounded-xl bg-surface inset-ring inset-ring-border"
        style={
          { "--unit": unit, width: units(size.w), height: units(size.h), ...(grid && GRID) } as CSSProperties
        }
        {...props}
      />
    </div>
  );
}

export function ZoomButtons({ zoom, onZoom }: Zooming) {
  const t = useT("tessaron.floor");
  return (
    <Stepper
      aria-label={t("zoom")}
      value={zoom}
      onChange={onZoom}
      format={(percent) => <span className="text-caption">{Math.round(percent)}%</span>}
      {...ZOOM}
    />
  );
}
