import type { LucideIcon } from "lucide-react";
import type { ComponentProps, ReactNode } from "react";
import { cn } from "../cn";
import { Card } from "../layout/card";
import { TONE_TEXT, type Tone } from "../tone";

interface StatTileProps {
  label: ReactNode;
  value: ReactNode;
  /** A comparison or a remark, in the colour of `tone`. */
  hint?: ReactNode;
  tone?: Tone;
  icon?: LucideIcon;
  className?: string;
}

/** One headline figure. */
export function StatTile({ label, value, hint, tone = "neutral", icon: Icon, className }: StatTileProps) {
  return (
    <Card className={cn("gap-1", className)}>
      <p className="flex items-center justify-between gap-2 font-semibold text-caption text-fg-muted">
        {label}
        {Icon && <Icon className="text-fg-subtle" />}
      </p>
      <p className="font-bold text-display tabular-nums wrap-anywhere">{value}</p>
      {hint && <p className={cn("text-caption", TONE_TEXT[tone])}>{hint}</p>}
    </Card>
  );
}

/** Labels with their values at the end of the line: totals, the facts of an order. */
export function Details({ className, ...props }: ComponentProps<"dl">) {
  return <dl className={cn("flex flex-col gap-1.5", className)} {...props} />;
}

interface DetailProps {
  label: ReactNode;
  /** The line that the others add up to. */
  total?: boolean;
  tone?: Tone;
  children: ReactNode;
}

export function Detail({ label, total, tone, children }: DetailProps) {
  return (
    <div
      className={cn(
        "flex flex-wrap items-baseline justify-between gap-x-4 gap-y-0.5",
        total && "mt-1 font-bold text-title not-first:border-t not-first:pt-2.5",
      )}
    >
      {/* The label wraps first, between its words: an amount breaks only when it alone is wider than most of the
          row. Where the label's longest word and the amount do not fit one line together, the amount goes under
          the label, at the line's end, rather than break the word at a letter that is no break, such as the
          German Angebotssumme into Angebots and summe. */}
      <dt className={cn("min-w-min flex-1 hyphens-auto", !total && "text-fg-muted")}>{label}</dt>
      <dd
        className={cn(
          "ms-auto max-w-2/3 shrink-0 text-end tabular-nums wrap-anywhere",
          !total && "font-semibold",
          tone && TONE_TEXT[tone],
        )}
      >
        {children}
      </dd>
    </div>
  );
}
