import { usePicture } from "@/domain/pictures";
import type { Roll } from "@/domain/printing/printers";
import type { Paper } from "./order-prints";
import { RollSheet } from "./roll-sheet";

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
  const logo = usePicture(paper?.logo, "full");
  return (
    <RollSheet roll={roll} className={className}>
      {paper && (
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
    </RollSheet>
  );
}
