import { CircleAlert, type LucideIcon } from "lucide-react";
import type { ReactNode } from "react";
import { refusalText, useT } from "@/i18n";
import { cn } from "../cn";
import { Button } from "../controls/button";
import { BrandLoading } from "../splash/brand-loading";
import type { Tone } from "../tone";
import { IconBadge } from "./badge";
import { Spinner } from "./spinner";

interface EmptyStateProps {
  icon?: LucideIcon;
  tone?: Tone;
  /** Left out where the description's own first sentence says it. */
  title?: ReactNode;
  description?: ReactNode;
  /** The way out: the button that makes the first one. */
  action?: ReactNode;
  className?: string;
}

/** Fills the place of a list that has nothing to show. */
export function EmptyState({
  icon,
  tone = "neutral",
  title,
  description,
  action,
  className,
}: EmptyStateProps) {
  return (
    <div
      className={cn(
        "flex flex-1 flex-col items-center justify-center gap-1 px-6 py-10 text-center",
        className,
      )}
    >
      {icon && <IconBadge icon={icon} tone={tone} className="mb-3 size-14 rounded-2xl text-title" />}
      {title && <p className="max-w-md font-bold text-body-lg">{title}</p>}
      {description && <p className="max-w-md text-balance text-fg-muted">{description}</p>}
      {action && <div className="mt-4 flex flex-wrap justify-center gap-2">{action}</div>}
    </div>
  );
}

/** Fills the place of something that could not be read. */
export function ErrorState({
  title,
  message,
  onRetry,
}: {
  title?: string;
  message?: string;
  onRetry?: () => void;
}) {
  const t = useT();
  return (
    <EmptyState
      icon={CircleAlert}
      tone="danger"
      title={title ?? t("common.error")}
      // What could not be read is often the native side's own sentence, which comes in English.
      description={message && refusalText(message, undefined)}
      action={
        onRetry && (
          <Button variant="outline" onClick={onRetry}>
            {t("common.retry")}
          </Button>
        )
      }
    />
  );
}

const LOADING_VARIANTS = {
  /** In the flow. It appears late, so a quick answer never flashes a spinner. */
  inline: "flex-1 animate-[fade-in_200ms_200ms_backwards] py-10",
  /** Over its nearest positioned parent. */
  overlay: "absolute inset-0 z-10 rounded-[inherit] bg-surface/80",
  fullscreen: "pointer-events-auto fixed inset-0 z-60 bg-app-bg",
};

interface LoadingStateProps {
  label?: string | null;
  variant?: keyof typeof LOADING_VARIANTS;
  /** The boot's loading screen, with the skin's art. */
  brand?: boolean;
}

export function LoadingState({ label, variant = "inline", brand = false }: LoadingStateProps) {
  const t = useT();
  if (brand) return <BrandLoading label={label} />;
  return (
    <div
      role="status"
      className={cn(
        "flex flex-col items-center justify-center gap-3 text-fg-muted",
        LOADING_VARIANTS[variant],
      )}
    >
      <Spinner className={variant === "fullscreen" ? "size-[32px]" : "size-[24px]"} />
      <p className={cn(!label && "sr-only")}>{label ?? t("common.loading")}</p>
    </div>
  );
}
