import { usePicture } from "@/domain/pictures";
import { PAPER } from "@/domain/print-layout";
import type { Roll } from "@/domain/printers";
import { useT } from "@/i18n";
import { cn, LoadingState } from "@/ui";
import type { Paper } from "./order-prints";

/** A document as its roll would come out of the printer: the pickup number, the logo, the text. */
export function RollPreview({
  paper,
  roll,
  className,
}: {
  paper: Paper | undefined;
  roll: Roll;
  className?: string;
}) {
  const t = useT("tessaron.printing");
  const logo = usePicture(paper?.logo, "full");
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
        {!paper ? (
          <LoadingState label={t("preview_loading")} />
        ) : (
          <>
            {paper.pickupNumber && (
              <div className="pb-2 text-center font-bold font-sans text-[3.5rem] leading-none">
                {paper.pickupNumber}
              </div>
            )}
            {logo && (
              <img src={logo} alt="" className="mx-auto mb-2 max-h-16 max-w-[60%] object-contain grayscale" />
            )}
            <pre className="whitespace-pre font-[inherit]">{paper.text}</pre>
          </>
        )}
      </figure>
    </div>
  );
}
