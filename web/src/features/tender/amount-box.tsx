import { cn, Tile } from "@/ui";

interface AmountBoxProps {
  label: string;
  typed: string;
  /** The amount that holds while nothing is typed. */
  fallback: string;
  mark: string;
  /** The keypad writes into it. */
  active: boolean;
  onActivate(): void;
  className?: string;
}

/** One of several amounts that share a keypad. */
export function AmountBox({ label, typed, fallback, mark, active, onActivate, className }: AmountBoxProps) {
  return (
    <Tile
      selected={active}
      onClick={onActivate}
      className={cn("h-14 shrink-0 items-center gap-2 bg-surface-elevated px-4 py-0 shadow-none", className)}
    >
      <span className="me-auto truncate text-caption text-fg-muted">{label}</span>
      <span dir="ltr" className={cn("font-bold text-title tabular-nums", !typed && "text-fg-muted")}>
        {typed || fallback}
      </span>
      <span className="font-semibold text-fg-muted">{mark}</span>
    </Tile>
  );
}
