import type { ReactNode } from "react";
import { cn } from "@/ui";

export interface Segment {
  value: number;
  color: string;
  hint?: string;
}

/** A horizontal bar whose segments are parts of `whole`. A negative one takes no room. */
export function Strip({
  segments,
  whole,
  className,
}: {
  segments: Segment[];
  whole: number;
  className?: string;
}) {
  return (
    <span className={cn("flex h-2 gap-0.5 overflow-hidden rounded-pill bg-fg/6", className)}>
      {segments.map(
        ({ value, color, hint }, position) =>
          value > 0 && (
            <span
              // biome-ignore lint/suspicious/noArrayIndexKey: a segment is nothing but its place
              key={position}
              title={hint}
              className="last:rounded-e-pill"
              style={{ width: `${(value / Math.max(whole, value)) * 100}%`, background: color }}
            />
          ),
      )}
    </span>
  );
}

export function Swatch({ color }: { color: string }) {
  return <span className="inline-block size-2.5 shrink-0 rounded-xs" style={{ background: color }} />;
}

export function Legend({ entries }: { entries: readonly { label: string; color: string }[] }) {
  return (
    <ul className="flex flex-wrap gap-x-4 gap-y-1 text-fg-muted text-xs">
      {entries.map(({ label, color }) => (
        <li key={label} className="flex items-center gap-1.5">
          <Swatch color={color} />
          {label}
        </li>
      ))}
    </ul>
  );
}

interface AmountLineProps {
  name: ReactNode;
  /** Muted, after the name. */
  aside?: ReactNode;
  /** Muted, before the value. */
  remark?: ReactNode;
  value: ReactNode;
}

export function AmountLine({ name, aside, remark, value }: AmountLineProps) {
  return (
    <span className="flex flex-wrap items-baseline gap-x-2">
      <span className="max-w-full truncate font-semibold">{name}</span>
      {aside && <span className="text-caption text-fg-muted">{aside}</span>}
      <span className="ms-auto flex items-baseline gap-3 tabular-nums">
        {remark && <span className="text-end text-caption text-fg-muted">{remark}</span>}
        <span className="whitespace-nowrap font-semibold">{value}</span>
      </span>
    </span>
  );
}

interface BarRowProps extends AmountLineProps {
  segments: Segment[];
  whole: number;
  /** Under the bar. */
  children?: ReactNode;
}

export function BarRow({ segments, whole, children, ...line }: BarRowProps) {
  return (
    <span className="flex flex-col gap-1.5">
      <AmountLine {...line} />
      <Strip segments={segments} whole={whole} />
      {children}
    </span>
  );
}
