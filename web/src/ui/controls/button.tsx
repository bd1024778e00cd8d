import { type LucideIcon, Plus } from "lucide-react";
import type { ComponentProps } from "react";
import { cn } from "../cn";
import { Spinner } from "../display/spinner";
import { Tooltip } from "../overlays/tooltip";
import { TONE_SURFACE } from "../tone";

const VARIANTS = {
  default: "bg-primary text-primary-contrast shadow-card hover:bg-secondary",
  destructive: `${TONE_SURFACE.danger} hover:border-status-danger`,
  success: `${TONE_SURFACE.ok} hover:border-status-ok`,
  outline: "border-border-strong bg-surface-elevated shadow-card hover:bg-accent",
  secondary: "bg-fg/7 hover:bg-fg/12",
  ghost: "hover:bg-fg/7",
  link: "text-primary-fg underline-offset-4 hover:underline",
};

const SIZES = {
  default: "h-11 px-4",
  sm: "h-11 px-3 text-caption",
  lg: "h-12 px-6",
  xl: "h-14 rounded-xl px-7 text-body-lg",
  icon: "size-11",
};

export type ButtonVariant = keyof typeof VARIANTS;

export interface ButtonProps extends ComponentProps<"button"> {
  variant?: ButtonVariant;
  size?: keyof typeof SIZES;
  icon?: LucideIcon;
  /** Its work is running: it shows a spinner and takes no second press. */
  busy?: boolean;
}

export function Button({
  variant = "default",
  size = "default",
  icon: Icon,
  busy = false,
  disabled,
  className,
  children,
  ...props
}: ButtonProps) {
  return (
    <button
      type="button"
      data-slot="button"
      data-variant={variant}
      disabled={disabled || busy}
      aria-busy={busy || undefined}
      className={cn(
        "inline-flex shrink-0 items-center justify-center gap-2 whitespace-nowrap rounded-lg border [&>svg]:shrink-0",
        "border-transparent font-semibold transition-colors duration-100 active:brightness-90",
        "disabled:pointer-events-none disabled:opacity-45",
        VARIANTS[variant],
        SIZES[size],
        className,
      )}
      {...props}
    >
      {busy ? <Spinner /> : Icon && <Icon />}
      {children}
    </button>
  );
}

/** A square button that shows only its icon; `label` is its name and its tooltip. */
export function IconButton({ label, ...props }: ButtonProps & { icon: LucideIcon; label: string }) {
  return (
    <Tooltip content={label}>
      <Button variant="ghost" size="icon" aria-label={label} {...props} />
    </Tooltip>
  );
}

/** The button under a list that adds a row to it. */
export function AddButton(props: Omit<ButtonProps, "variant" | "icon">) {
  return <Button variant="outline" icon={Plus} {...props} />;
}
