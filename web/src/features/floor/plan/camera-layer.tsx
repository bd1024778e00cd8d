// The cameras of a zone, each with the cone that it watches. It lies under the decor and the tables.

import { Cctv } from "lucide-react";
import type { ComponentProps } from "react";
import { useT } from "@/i18n";
import { cn } from "@/ui";
import { units } from "./canvas";
import type { Placement, Size } from "./plan";
import { type Blocker, conePath } from "./sight";

const FOREGROUND = "var(--color-fg)";
// A small plan shrinks its markers, which would otherwise hide the tables they watch; a finger still hits them.
const MARKER_SIZE = `clamp(32px, ${units(5)}, 44px)`;

function Cones({ cameras, blockers, size, selectedKey }: Omit<CameraLayerProps, "markerProps">) {
  return (
    <svg
      aria-hidden
      className="pointer-events-none absolute inset-0 size-full"
      viewBox={`0 0 ${size.w} ${size.h}`}
      preserveAspectRatio="none"
    >
      {cameras.map((camera) => {
        const chosen = camera.key === selectedKey;
        const gradient = `cone-${camera.key}`;
        return (
          <g key={camera.key}>
            <defs>
              <radialGradient
                id={gradient}
                gradientUnits="userSpaceOnUse"
                cx={camera.x}
                cy={camera.y}
                r={Math.max(1, camera.rangeUnits)}
              >
                <stop offset="0" stopColor={FOREGROUND} stopOpacity={chosen ? 0.22 : 0.13} />
                <stop offset="0.55" stopColor={FOREGROUND} stopOpacity={chosen ? 0.1 : 0.055} />
                <stop offset="1" stopColor={FOREGROUND} stopOpacity={0} />
              </radialGradient>
            </defs>
            <path
              d={conePath(camera, blockers)}
              fill={`url(#${gradient})`}
              stroke={chosen ? FOREGROUND : "none"}
              strokeOpacity={0.25}
              strokeWidth={0.2}
              vectorEffect="non-scaling-stroke"
            />
          </g>
        );
      })}
    </svg>
  );
}

interface CameraLayerProps {
  cameras: readonly Placement[];
  /** The solid decor of the zone, which cuts the cones short. */
  blockers: readonly Blocker[];
  /** The sheet's size in plan units. */
  size: Size;
  selectedKey?: string;
  /** What makes a marker do something: a tap on the floor, a drag in the editor. */
  markerProps(camera: Placement): ComponentProps<"button">;
}

export function CameraLayer({ markerProps, ...drawn }: CameraLayerProps) {
  const t = useT("tessaron.cameras");
  const { cameras, size, selectedKey } = drawn;
  return (
    <>
      <Cones {...drawn} />
      {cameras.map((camera) => {
        const { className, ...props } = markerProps(camera);
        return (
          <button
            key={camera.key}
            type="button"
            aria-label={t("marker", { id: camera.cameraId || t("marker_unassigned") })}
            className={cn(
              "-translate-1/2 absolute grid aspect-square place-items-center rounded-full border-2 border-surface",
              "bg-fg text-surface shadow-card transition-transform active:scale-95",
              camera.key === selectedKey && "outline-2 outline-primary outline-offset-2",
              className,
            )}
            style={{
              width: MARKER_SIZE,
              left: `${(camera.x / size.w) * 100}%`,
              top: `${(camera.y / size.h) * 100}%`,
            }}
            {...props}
          >
            <Cctv className="size-[45%]" />
            {!camera.cameraId && (
              <span className="absolute top-0.5 right-0.5 size-2.5 rounded-full bg-status-warn ring-2 ring-surface" />
            )}
          </button>
        );
      })}
    </>
  );
}
