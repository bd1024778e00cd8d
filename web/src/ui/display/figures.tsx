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
        "flex items-baseline justify-between gap-4",
        total && "mt-1 font-bold text-title not-first:border-t not-first:pt-2.5",
      )}
    >
      {/* The label wraps first: an amount breaks only when it alone is wider than most of the row. A word of the
          label wider than its room breaks too, rather than run into the amount. */}
      <dt className={cn("min-w-0 flex-1 hyphens-auto wrap-break-word", !total && "text-fg-muted")}>
        {label}
      </dt>
      <dd
        className={cn(
          "max-w-2/3 shrink-0 text-end tabular-nums wrap-anywhere",
          !total && "font-semibold",
          tone && TONE_TEXT[tone],
        )}
      >
        {children}
      </dd>
    </div>
  );
}
