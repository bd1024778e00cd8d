import { cn } from "../cn";
import { TONE_FILL, type Tone } from "../tone";

interface ProgressProps {
  value: number;
  max?: number;
  tone?: Tone;
  className?: string;
  "aria-label"?: string;
}

export function Progress({ value, max = 100, tone = "primary", className, ...props }: ProgressProps) {
  const share = max > 0 ? Math.min(1, Math.max(0, value / max)) : 0;
  return (
    <div
      data-slot="progress"
      role="progressbar"
      aria-valuenow={value}
      aria-valuemax={max}
      className={cn("h-2 w-full shrink-0 overflow-hidden rounded-pill bg-fg/10", className)}
      {...props}
    >
      <div
        className={cn("h-full rounded-pill transition-[width]", TONE_FILL[tone])}
        style={{ width: `${share * 100}%` }}
      />
    </div>
  );
}
