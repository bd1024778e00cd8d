import type { LucideIcon } from "lucide-react";
import type { ComponentProps, ReactNode } from "react";
import { cn } from "../cn";

interface NavItemProps extends ComponentProps<"button"> {
  icon?: LucideIcon;
  active?: boolean;
  trailing?: ReactNode;
}

/** An entry of a side list that chooses what the pane beside it shows. */
export function NavItem({ icon: Icon, active, trailing, className, children, ...props }: NavItemProps) {
  return (
    <button
      type="button"
      aria-current={active ? "page" : undefined}
      className={cn(
        "flex min-h-11 w-full shrink-0 items-center gap-2.5 rounded-lg px-3 text-start font-semibold text-caption -outline-offset-2",
        active ? "bg-primary-soft text-primary-fg" : "text-fg-muted hover:bg-fg/5 hover:text-fg",
        className,
      )}
      {...props}
    >
      {Icon && <Icon />}
      <span className="min-w-0 flex-1 truncate">{children}</span>
      {trailing}
    </button>
  );
}
