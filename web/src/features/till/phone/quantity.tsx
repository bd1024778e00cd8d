// The pad on which a quantity of stock is keyed in, by its unit or in whole packs.

import { decimalSeparator, QUANTITY_DECIMALS, quantityText, unitSymbol } from "@/domain/measures";
import { useT } from "@/i18n";
import { Numpad, NumpadDisplay, Segmented } from "@/ui";
import type { Quantity } from "./keyed-quantity";

interface QuantityPadProps {
  value: Quantity;
  onChange(value: Quantity): void;
  unit: string | null;
  /** Offers counting in packs of this size. */
  packMilli?: number | null;
  invalid?: boolean;
}

export function QuantityPad({ value, onChange, unit, packMilli, invalid }: QuantityPadProps) {
  const t = useT("tessaron.stock");
  const packsOf = (milli: number) => t("packs_of", { size: quantityText(milli, unit) });
  return (
    <div className="flex flex-col gap-2">
      {packMilli ? (
        <Segmented
          aria-label={t("counted_in")}
          options={[
            { value: 0, label: unitSymbol(unit) },
            { value: packMilli, label: packsOf(packMilli) },
          ]}
          value={value.packMilli ?? 0}
          onChange={(milli) => onChange({ typed: "", packMilli: milli || undefined })}
        />
      ) : null}
      <NumpadDisplay
        value={value.typed}
        placeholder="–"
        invalid={invalid}
        unit={value.packMilli ? packsOf(value.packMilli) : unitSymbol(unit)}
      />
      <Numpad
        size="compact"
        hideActions
        value={value.typed}
        onChange={(typed) => onChange({ ...value, typed })}
        allowDecimal={!value.packMilli}
        maxDecimals={QUANTITY_DECIMALS}
        maxLength={9}
        decimalSeparator={decimalSeparator()}
      />
    </div>
  );
}
