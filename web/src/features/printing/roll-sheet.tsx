import type { ReactNode } from "react";
import { PAPER } from "@/domain/printing/layout";
import type { Roll } from "@/domain/printing/printers";
import { useT } from "@/i18n";
import { cn, LoadingState } from "@/ui";

/** A strip of the roll's width in its monospaced type, for a preview to write on. */
export function RollSheet({
  roll,
  className,
  children,
}: {
  roll: Roll;
  className?: string;
  /** Left out while there is nothing to show yet. */
  children?: ReactNode;
}) {
  const t = useT("tessaron.printing");
  const columns = PAPER[roll.paperWidth].columns;
  return (
    <div className={cn("@container min-h-0 overflow-auto rounded-xl bg-fg/5 p-4 narrow:p-2", className)}>
      <figure
        aria-label={t("preview")}
        className="mx-auto min-h-40 rounded-sm border border-border-strong bg-surface-elevated px-4 py-5 font-mono text-fg leading-[1.35] shadow-card"
        // A character is about 0.6 of the type's size: on a narrow screen the type shrinks until the roll fits.
        style={{
          width: `calc(${columns}ch + 2rem + 2px)`,
          fontSize: `min(0.72rem, calc((100cqi - 2.5rem) / ${columns * 0.62}))`,
        }}
      >
        {children ?? <LoadingState label={t("preview_loading")} />}
      </figure>
    </div>
  );
}
