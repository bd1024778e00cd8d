import type { Roll } from "@/domain/printing/printers";
import type { PrintOp } from "@/native/bindings.gen";
import { cn } from "@/ui";
import { RollSheet } from "./roll-sheet";

const ALIGN = { left: "text-left", center: "text-center", right: "text-right" } as const;

/** A document composed as print operations, as the roll would show its text: sizes, emphasis and alignment. */
export function OpsPreview({ ops, roll }: { ops: PrintOp[] | undefined; roll: Roll }) {
  return (
    <RollSheet roll={roll}>
      {ops?.map((op, index) => {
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
      })}
    </RollSheet>
  );
}
