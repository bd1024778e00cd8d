import type { LucideIcon } from "lucide-react";
import type { ComponentProps, ReactNode } from "react";
import { cn } from "../cn";

interface FrameItemParts {
  icon: LucideIcon;
  label: string;
  /** A second, smaller line. */
  status?: ReactNode;
}

export function frameItemClass(active = false): string {
  return cn(
    "flex min-h-11 w-full shrink-0 items-center gap-2.5 rounded-lg px-3 text-start font-semibold text-caption -outline-offset-2",
    "narrow:justify-center narrow:gap-1 narrow:px-0",
    // Lower, so that on a till's screen of 768 lines every entry of a venue with every module fits.
    "low:min-h-8",
    active ? "bg-primary-soft text-primary-fg" : "text-fg-muted hover:bg-fg/5 hover:text-fg",
  );
}

export function FrameItemContent({ icon: Icon, label, status }: FrameItemParts) {
  return (
    <>
      <Icon className="size-5" />
      {/* A label too long for the column takes a second line rather than an ellipsis. In a low window the lines
          stand closer, so that two of them fit the height of one entry and the menu keeps every entry in sight. */}
      <span className="flex min-w-0 flex-1 flex-col py-1 leading-tight narrow:sr-only low:py-0 low:leading-[1.1]">
        <span className="text-balance break-words">{label}</span>
        {status && <span className="break-words font-medium text-xs">{status}</span>}
      </span>
    </>
  );
}

/** A button in the column of the till's frame. In a narrow window only its icon shows. */
export function FrameItem({
  icon,
  label,
  status,
  className,
  ...props
}: FrameItemParts & ComponentProps<"button">) {
  return (
    <button type="button" className={cn(frameItemClass(), className)} {...props}>
      <FrameItemContent icon={icon} label={label} status={status} />
    </button>
  );
}
