import { Scale } from "lucide-react";
import { useState } from "react";
import {
  decimalSeparator,
  parseQuantity,
  plainQuantity,
  priceOfAmount,
  priceUnit,
  QUANTITY_DECIMALS,
  quantityText,
  unitSymbol,
} from "@/domain/measures";
import { useMoney } from "@/domain/money";
import { Slot } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { ask, Button, Modal, Numpad, NumpadDisplay } from "@/ui";

interface AmountQuestion {
  name: string;
  unit: string;
  priceMinor: number;
  basis?: number;
  /** What the line holds, when one is being changed. */
  currentMilli?: number;
}

/** Asks how much of something that is sold by a measure. Answers thousandths of its unit. */
export function askAmount(question: AmountQuestion): Promise<number | undefined> {
  return ask<number>((answer) => <AmountPrompt {...question} answer={answer} />);
}

function AmountPrompt({
  name,
  unit,
  priceMinor,
  basis,
  currentMilli,
  answer,
}: AmountQuestion & { answer(milli?: number): void }) {
  const t = useT();
  const money = useMoney();
  // Nothing typed means that the amount follows the scale.
  const [typed, setTyped] = useState(currentMilli ? plainQuantity(currentMilli) : undefined);
  const [weighedMilli, setWeighedMilli] = useState<number>();

  const text = typed ?? (weighedMilli ? plainQuantity(weighedMilli) : "");
  const milli = parseQuantity(text) ?? 0;
  const confirm = () => milli > 0 && answer(milli);

  return (
    <Modal
      size="sm"
      className="max-w-md"
      title={t("tessaron.amount.title")}
      description={`${name} · ${t("tessaron.order.price_per", { price: money(priceMinor), unit: priceUnit(unit, basis) })}`}
      onClose={() => answer()}
      footer={
        <>
          <Button variant="outline" size="lg" onClick={() => answer()}>
            {t("common.cancel")}
          </Button>
          <Button size="lg" disabled={milli <= 0} onClick={confirm}>
            {t(currentMilli ? "tessaron.amount.set" : "tessaron.amount.add", {
              amount: quantityText(milli, unit),
            })}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-2">
        <p className="text-caption text-fg-muted">{t("tessaron.amount.hint", { unit: unitSymbol(unit) })}</p>
        <NumpadDisplay
          value={text}
          unit={unitSymbol(unit)}
          label={t("tessaron.amount.total", {
            amount: milli > 0 ? money(priceOfAmount(priceMinor, milli, basis)) : "—",
          })}
        />
        <Slot of={slots.scaleLine} unit={unit} onReading={setWeighedMilli} />
        {typed !== undefined && weighedMilli !== undefined && (
          <Button variant="outline" icon={Scale} onClick={() => setTyped(undefined)}>
            {t("tessaron.amount.use", { amount: quantityText(weighedMilli, unit) })}
          </Button>
        )}
        <Numpad
          size="compact"
          hideActions
          value={typed ?? ""}
          onChange={setTyped}
          onEnter={confirm}
          maxDecimals={QUANTITY_DECIMALS}
          decimalSeparator={decimalSeparator()}
        />
      </div>
    </Modal>
  );
}
