import { Scale } from "lucide-react";
import { useState } from "react";
import { plainQuantity, priceOfAmount, priceUnit, quantityText, unitSymbol } from "@/domain/measures";
import { useMoney } from "@/domain/money";
import { Slot } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { QuantityPrompt } from "@/parts/quantity-prompt";
import { ask, Button } from "@/ui";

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

  return (
    <QuantityPrompt
      title={t("tessaron.amount.title")}
      description={`${name} · ${t("tessaron.order.price_per", { price: money(priceMinor), unit: priceUnit(unit, basis) })}`}
      unit={unit}
      hint={t("tessaron.amount.hint", { unit: unitSymbol(unit) })}
      shown={typed ?? (weighedMilli ? plainQuantity(weighedMilli) : "")}
      typed={typed ?? ""}
      onType={setTyped}
      label={(milli) =>
        t("tessaron.amount.total", {
          amount: milli > 0 ? money(priceOfAmount(priceMinor, milli, basis)) : "—",
        })
      }
      confirmLabel={(amount) => t(currentMilli ? "tessaron.amount.set" : "tessaron.amount.add", { amount })}
      answer={answer}
    >
      <Slot of={slots.scaleLine} unit={unit} onReading={setWeighedMilli} />
      {typed !== undefined && weighedMilli !== undefined && (
        <Button variant="outline" icon={Scale} onClick={() => setTyped(undefined)}>
          {t("tessaron.amount.use", { amount: quantityText(weighedMilli, unit) })}
        </Button>
      )}
    </QuantityPrompt>
  );
}
