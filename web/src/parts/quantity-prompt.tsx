import type { ReactNode } from "react";
import {
  decimalSeparator,
  parseQuantity,
  QUANTITY_DECIMALS,
  quantityText,
  unitSymbol,
} from "@/domain/measures";
import { useT } from "@/i18n";
import { Button, Modal, Numpad, NumpadDisplay } from "@/ui";

interface QuantityPromptProps {
  title: string;
  description?: string;
  /** The measure, such as "kg"; its symbol stands beside the figure. */
  unit: string;
  /** A line over the figure. */
  hint?: string;
  /** What the figure shows, which can differ from what the keys have typed (a scale's reading). */
  shown: string;
  typed: string;
  onType(typed: string): void;
  /** Under the figure, for the amount it comes to in thousandths. */
  label(milli: number): string;
  /** The main button, for the amount written with its unit. */
  confirmLabel(amount: string): string;
  /** Between the figure and the keys. */
  children?: ReactNode;
  /** Called with thousandths of the unit, above nothing; or with nothing when the prompt is left. */
  answer(milli?: number): void;
}

/** A dialog that asks on the numpad for an amount of something sold or made by a measure. */
export function QuantityPrompt({
  title,
  description,
  unit,
  hint,
  shown,
  typed,
  onType,
  label,
  confirmLabel,
  children,
  answer,
}: QuantityPromptProps) {
  const t = useT("common");
  const milli = parseQuantity(shown) ?? 0;
  const confirm = () => milli > 0 && answer(milli);
  return (
    <Modal
      size="sm"
      className="max-w-md"
      title={title}
      description={description}
      onClose={() => answer()}
      footer={
        <>
          <Button variant="outline" size="lg" onClick={() => answer()}>
            {t("cancel")}
          </Button>
          <Button size="lg" disabled={milli <= 0} onClick={confirm}>
            {confirmLabel(quantityText(milli, unit))}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-2">
        {hint && <p className="text-caption text-fg-muted">{hint}</p>}
        <NumpadDisplay value={shown} unit={unitSymbol(unit)} label={label(milli)} />
        {children}
        <Numpad
          size="compact"
          hideActions
          value={typed}
          onChange={onType}
          onEnter={confirm}
          maxDecimals={QUANTITY_DECIMALS}
          decimalSeparator={decimalSeparator()}
        />
      </div>
    </Modal>
  );
}
