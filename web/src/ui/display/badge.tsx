import type { LucideIcon } from "lucide-react";
import type { ComponentProps } from "react";
import { cn } from "../cn";
import { TONE_FILL, TONE_SURFACE, type Tone } from "../tone";

interface BadgeProps extends ComponentProps<"span"> {
  tone?: Tone;
  icon?: LucideIcon;
  /** A coloured dot before the text, for a live state. */
  dot?: boolean;
}

/** A status in a word or two. */
export function Badge({ tone = "neutral", icon: Icon, dot, className, children, ...props }: BadgeProps) {
  return (
    <span
      data-slot="status-badge"
      className={cn(
        "inline-flex h-6 w-fit shrink-0 items-center gap-1.5 whitespace-nowrap rounded-pill border px-2 font-bold text-xs tabular-nums",
        TONE_SURFACE[tone],
        className,
      )}
      {...props}
    >
      {dot && <span className={cn("size-1.5 rounded-full", TONE_FILL[tone])} />}
      {Icon && <Icon />}
      {children}
    </span>
  );
}

/** An icon on a tinted square, to lead a row or a tile. */
export function IconBadge({
  icon: Icon,
  tone = "primary",
  className,
}: {
  icon: LucideIcon;
  tone?: Tone;
  className?: string;
}) {
  return (
    <span
      className={cn("grid size-10 shrink-0 place-items-center rounded-lg", TONE_SURFACE[tone], className)}
    >
      <Icon />
    </span>
  );
}
