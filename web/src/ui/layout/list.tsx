import { ChevronDown, ChevronRight } from "lucide-react";
import type { ComponentProps, ReactNode } from "react";
import { cn } from "../cn";
import { Card } from "./card";

/** A card whose children are rows with a line between them. */
export function List({ className, ...props }: ComponentProps<"div">) {
  return (
    <Card className={cn("shrink-0 gap-0 divide-y overflow-hidden p-0 *:px-4 *:py-3", className)} {...props} />
  );
}

interface ListRowProps {
  title: ReactNode;
  description?: ReactNode;
  leading?: ReactNode;
  /** Figures and badges; buttons only in a row that is not pressed as a whole. */
  trailing?: ReactNode;
  onPress?: () => void;
  selected?: boolean;
  className?: string;
}

export function ListRow({
  title,
  description,
  leading,
  trailing,
  onPress,
  selected,
  className,
}: ListRowProps) {
  const row = cn(
    "flex min-h-14 w-full items-center gap-3 px-4 py-2 text-start",
    // A button at its end that leaves the title too little room, as in a long language on a phone, goes
    // under it to the row's end, its name on a second line where it is longer than the row.
    "[&:has(>[data-slot=button])]:flex-wrap [&:has(>[data-slot=button])>[data-slot=row-text]]:min-w-32 [&>[data-slot=button]]:ms-auto",
    "[&>[data-slot=button]]:h-auto [&>[data-slot=button]]:min-h-11 [&>[data-slot=button]]:max-w-full",
    "[&>[data-slot=button]]:whitespace-normal [&>[data-slot=button]]:py-1 [&>[data-slot=button]]:text-center [&>[data-slot=button]]:text-balance",
    selected && "bg-primary-soft",
    className,
  );
  const content = (
    <>
      {leading}
      <span data-slot="row-text" className="min-w-0 flex-1">
        <span className="block truncate font-semibold">{title}</span>
        {description && <span className="block text-caption text-fg-muted">{description}</span>}
      </span>
      {trailing}
    </>
  );
  if (!onPress) return <div className={row}>{content}</div>;

  return (
    <button
      type="button"
      aria-current={selected || undefined}
      onClick={onPress}
      className={cn(row, "-outline-offset-2", !selected && "hover:bg-fg/4 active:bg-fg/8")}
    >
      {content}
      <ChevronRight className="text-fg-subtle" />
    </button>
  );
}

/** Something that few need, folded away under its name. */
export function Disclosure({ label, children, ...props }: ComponentProps<"details"> & { label: ReactNode }) {
  return (
    <details {...props}>
      <summary className="flex min-h-11 list-none items-center gap-2 rounded-lg font-semibold text-fg-muted hover:text-fg">
        <ChevronDown className="transition-transform [[open]>summary>&]:rotate-180" />
        {label}
      </summary>
      <div className="flex flex-col gap-3 pt-1">{children}</div>
    </details>
  );
}
