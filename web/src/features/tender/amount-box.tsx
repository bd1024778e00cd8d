import { cn, Tile } from "@/ui";

interface AmountBoxProps {
  label: string;
  typed: string;
  /** The amount that holds while nothing is typed. */
  fallback: string;
  /** The currency's mark, and whether the venue writes it before the figure. */
  mark: { text: string; before: boolean };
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
      {/* The figure and its mark read from the left on every page, as the screens' amounts do. */}
      <span dir="ltr" className="flex items-center gap-2">
        {mark.before && <span className="font-semibold text-fg-muted">{mark.text}</span>}
        <span className={cn("font-bold text-title tabular-nums", !typed && "text-fg-muted")}>
          {typed || fallback}
        </span>
        {!mark.before && <span className="font-semibold text-fg-muted">{mark.text}</span>}
      </span>
    </Tile>
  );
}
