import { ArrowLeft } from "lucide-react";
import type { ComponentProps, ReactNode } from "react";
import { useT } from "@/i18n";
import { cn } from "../cn";
import { IconButton } from "../controls/button";
import { ClearOfNotices, useClearOfNotices } from "../overlays/notice-band";

/**
 * A screen: it fills its place and never scrolls as a whole. While a notification would lie over one of its
 * controls, it moves down below it.
 */
export function Page({ className, children, ...props }: ComponentProps<"div">) {
  const clear = useClearOfNotices<HTMLDivElement>();
  return (
    <div
      data-slot="page"
      {...clear}
      className={cn(
        "flex h-full min-h-0 min-w-0 flex-1 flex-col transition-[margin] duration-200",
        className,
      )}
      {...props}
    >
      <ClearOfNotices value>{children}</ClearOfNotices>
    </div>
  );
}

interface PageHeaderProps {
  title: ReactNode;
  description?: ReactNode;
  /** Beside the title. */
  badge?: ReactNode;
  /** At the end of the line, the main one last. */
  actions?: ReactNode;
  onBack?: () => void;
  backLabel?: string;
  className?: string;
}

export function PageHeader({
  title,
  description,
  badge,
  actions,
  onBack,
  backLabel,
  className,
}: PageHeaderProps) {
  const t = useT();
  return (
    <header
      className={cn(
        "flex min-h-18 shrink-0 flex-wrap items-center gap-x-3 gap-y-2 px-5 py-3 narrow:px-3",
        className,
      )}
    >
      {onBack && (
        <IconButton
          variant="outline"
          icon={ArrowLeft}
          label={backLabel ?? t("common.back")}
          onClick={onBack}
        />
      )}
      {/* Never narrower than the title's longest word: where the way back, the word and the actions do not fit on
          one line, the actions go under the title rather than break the word between two letters. */}
      <div className="min-w-min flex-1 basis-32">
        <div className="flex flex-wrap items-center gap-x-3">
          {/* A long title takes a second line on a narrow screen rather than end in "…", in a size at which a
              long word ("almacenamiento") still fits beside the way back and the search. */}
          <h1 className="min-w-0 break-words font-bold text-title narrow:text-body-lg">{title}</h1>
          {badge}
        </div>
        {/* A word longer than the line ("Selbstbedienungskioske") breaks inside itself rather than run on under
            the search. */}
        {description && <p className="break-words text-caption text-fg-muted hyphens-auto">{description}</p>}
      </div>
      {actions && <div className="ms-auto flex max-w-full flex-wrap items-center gap-2">{actions}</div>}
    </header>
  );
}

/** Search and filters, between the header and the body. */
export function PageToolbar({ className, ...props }: ComponentProps<"div">) {
  return (
    <div
      className={cn("flex shrink-0 flex-wrap items-center gap-2 px-5 pb-3 narrow:px-3", className)}
      {...props}
    />
  );
}

const WIDTHS = { form: "max-w-3xl", wide: "max-w-6xl", full: "" };

interface PageBodyProps extends ComponentProps<"div"> {
  width?: keyof typeof WIDTHS;
  /** The body does not scroll: a child with `min-h-0 flex-1` takes the height and scrolls itself. */
  fill?: boolean;
}

export function PageBody({ width = "full", fill = false, className, ...props }: PageBodyProps) {
  return (
    <div className={cn("relative min-h-0 flex-1 px-5 narrow:px-3", !fill && "overflow-y-auto")}>
      <div
        className={cn(
          "mx-auto flex flex-col gap-5 pt-1 pb-5",
          fill ? "h-full" : "min-h-full",
          WIDTHS[width],
          className,
        )}
        {...props}
      />
    </div>
  );
}

/** A bar of actions that stays at the bottom. */
export function PageFooter({ className, ...props }: ComponentProps<"footer">) {
  return (
    <footer
      className={cn(
        "flex shrink-0 flex-wrap items-center justify-end gap-2 border-t bg-surface px-5 py-2.5 narrow:px-3",
        className,
      )}
      {...props}
    />
  );
}
