// Tables and decor as they are drawn on a `Canvas`.

import type { ComponentProps, CSSProperties } from "react";
import { cn } from "@/ui";
import { units } from "./canvas";
import { CORNERS, type Decor, isRound, labelOf, type Piece, type PlanTable } from "./plan";
import { seatPlaces } from "./seats";

export function placement({ x, y, w, h, rotation = 0 }: Piece): CSSProperties {
  return { left: units(x), top: units(y), width: units(w), height: units(h), rotate: `${rotation}deg` };
}

function outline(piece: Piece, plainRadius: number): CSSProperties {
  const { corners } = piece;
  if (isRound(piece)) return { borderRadius: "50%" };
  if (!corners) return { borderRadius: units(plainRadius) };
  return { borderRadius: CORNERS.map((corner) => units(corners[corner] ? corners.r : 0)).join(" ") };
}

export const tint = (color: string, percent: number) =>
  `color-mix(in srgb, ${color} ${percent}%, var(--color-surface-elevated))`;

/** The plan's colours are deep, so they are drawn towards the ink to stay legible in the dark theme. */
const ink = (color: string) => `color-mix(in srgb, ${color} 75%, var(--color-fg))`;

// A small plan shrinks its seats, which would otherwise cover the tables beside them.
const SEAT_SIZE = `min(14px, ${units(1.4)})`;
const SEAT_DISTANCE = `min(11px, ${units(1)})`;

/** `taken` has a colour for each guest. A guest in the table's own ink is drawn a shade lighter than the text. */
function Seats({ piece, taken = [] }: { piece: Piece; taken?: string[] }) {
  const freeSeat = taken.length > 0 ? "border-2 border-current opacity-40" : "bg-current opacity-50";
  const takenSeat = (color: string) => color === "currentColor" && "opacity-90";
  return seatPlaces(piece).map(({ x, y, outwards }, index) => (
    <span
      key={`${x},${y}`}
      className={cn(
        "-translate-1/2 pointer-events-none absolute aspect-square rounded-full",
        taken[index] ? takenSeat(taken[index]) : freeSeat,
      )}
      style={{
        width: SEAT_SIZE,
        left: `calc(${x * 100}% + ${SEAT_DISTANCE} * ${outwards.x.toFixed(3)})`,
        top: `calc(${y * 100}% + ${SEAT_DISTANCE} * ${outwards.y.toFixed(3)})`,
        backgroundColor: taken[index],
      }}
    />
  ));
}

interface TableShapeProps extends ComponentProps<"button"> {
  table: PlanTable;
  /** The classes of a state, which take the place of the table's own colour. */
  surface?: string;
  takenSeats?: string[];
}

/** Its children are the lines under the table's name. */
export function TableShape({
  table,
  surface,
  takenSeats,
  className,
  style,
  children,
  ...props
}: TableShapeProps) {
  const { color, rotation = 0 } = table;
  const ownColor = color && !surface && { borderColor: ink(color), backgroundColor: tint(color, 14) };
  return (
    <button
      type="button"
      aria-label={labelOf(table)}
      className={cn(
        "absolute flex items-center justify-center border-2 shadow-card transition-colors",
        surface ?? "border-border-strong bg-surface-elevated text-fg-muted",
        className,
      )}
      style={{ ...placement(table), ...outline(table, 1), ...ownColor, ...style }}
      {...props}
    >
      <Seats piece={table} taken={takenSeats} />
      <span
        className="flex max-w-full flex-col items-center px-0.5 tabular-nums leading-tight"
        style={{
          rotate: `${-rotation}deg`,
          fontSize: `clamp(10px, ${units(Math.min(table.w, table.h) / 4.5)}, 17px)`,
        }}
      >
        <span className="max-w-full truncate font-bold text-fg">{labelOf(table)}</span>
        {children}
      </span>
    </button>
  );
}

const DECOR_FILL_CLASSES = { solid: "border bg-current", outline: "border-2 bg-current/8", text: "" };

export function DecorShape({ decor, className, ...props }: ComponentProps<"div"> & { decor: Decor }) {
  return (
    <div
      className={cn(
        "absolute flex items-center justify-center border-current text-fg-subtle",
        DECOR_FILL_CLASSES[decor.fill],
        className,
      )}
      style={{ ...placement(decor), ...outline(decor, 0.25), color: decor.color && ink(decor.color) }}
      {...props}
    >
      <Seats piece={decor} />
      <span
        className={cn("truncate px-1 font-semibold", decor.fill === "solid" && "text-surface")}
        style={{ fontSize: `clamp(9px, ${units(1.7)}, 17px)` }}
      >
        {decor.text}
      </span>
    </div>
  );
}
