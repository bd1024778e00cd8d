import { CircleAlert, CircleCheck, Info, type LucideIcon, TriangleAlert } from "lucide-react";
import type { ReactNode } from "react";
import { cn } from "../cn";
import { ButtonRow } from "../layout/card";
import { TONE_SURFACE, type Tone } from "../tone";

const ICONS: Record<Tone, LucideIcon> = {
  neutral: Info,
  primary: Info,
  info: Info,
  ok: CircleCheck,
  warn: TriangleAlert,
  danger: CircleAlert,
};

interface BannerProps {
  tone?: Tone;
  icon?: LucideIcon;
  title?: ReactNode;
  action?: ReactNode;
  className?: string;
  children?: ReactNode;
}

/** A notice that stays in the page for as long as it is true. */
export function Banner({
  tone = "info",
  icon: Icon = ICONS[tone],
  title,
  action,
  className,
  children,
}: BannerProps) {
  return (
    <div
      data-slot="banner"
      role={tone === "danger" ? "alert" : "status"}
      className={cn(
        "flex shrink-0 flex-wrap items-center gap-x-4 gap-y-2 rounded-xl border px-4 py-3",
        TONE_SURFACE[tone],
        className,
      )}
    >
      <div className="flex min-w-0 flex-1 basis-56 gap-3 text-caption">
        <Icon className="size-[1.35em]" />
        <div className="min-w-0 space-y-0.5">
          {title && <p className="font-bold">{title}</p>}
          {children && <div>{children}</div>}
        </div>
      </div>
      {/* A button's long name, as in German on a phone, takes a second line rather than run past the notice. */}
      {action && <ButtonRow>{action}</ButtonRow>}
    </div>
  );
}
