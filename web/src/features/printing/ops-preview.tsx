import { PAPER } from "@/domain/print-layout";
import type { Roll } from "@/domain/printers";
import { useT } from "@/i18n";
import type { PrintOp } from "@/native/bindings.gen";
import { cn, LoadingState } from "@/ui";

const ALIGN = { left: "text-left", center: "text-center", right: "text-right" } as const;

/** A document composed as print operations, as the roll would show its text: sizes, emphasis and alignment. */
export function OpsPreview({ ops, roll }: { ops: PrintOp[] | undefined; roll: Roll }) {
  const t = useT("tessaron.printing");
  const columns = PAPER[roll.paperWidth].columns;
  return (
    <div className="@container min-h-0 overflow-auto rounded-xl bg-fg/5 p-4 narrow:p-2">
      <figure
        aria-label={t("preview")}
        className="mx-auto min-h-40 rounded-sm border border-border-strong bg-surface-elevated px-4 py-5 font-mono text-fg leading-[1.35] shadow-card"
        style={{
          width: `calc(${columns}ch + 2rem + 2px)`,
          fontSize: `min(0.72rem, calc((100cqi - 2.5rem) / ${columns * 0.62}))`,
        }}
      >
        {!ops ? (
          <LoadingState label={t("preview_loading")} />
        ) : (
          ops.map((op, index) => {
            if (op.op !== "text") return null;
            const [wide, tall] = op.size ?? [1, 1];
            const align = op.align ?? "left";
            // The head stretches the letters, so the preview does too, from the side that the line keeps.
            const origin = { left: "top left", center: "top center", right: "top right" }[align];
            return (
              <div
                // Ops have no identity of their own; their order is the document's.
                // biome-ignore lint/suspicious/noArrayIndexKey: see above
                key={index}
                className={cn("whitespace-pre", op.bold && "font-bold", ALIGN[align])}
                style={{ height: `${tall * 1.35}em` }}
              >
                <span
                  className="inline-block"
                  style={
                    wide > 1 || tall > 1
                      ? { transform: `scale(${wide}, ${tall})`, transformOrigin: origin }
                      : undefined
                  }
                >
                  {op.text}
                </span>
              </div>
            );
          })
        )}
      </figure>
    </div>
  );
}
