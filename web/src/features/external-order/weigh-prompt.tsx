// Weighs a line of a store order sold by measure: from the scale where the till has one, else typed.

import { Scale } from "lucide-react";
import { useState } from "react";
import { plainQuantity, quantityText } from "@/domain/measures";
import { Slot } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { QuantityPrompt } from "@/parts/quantity-prompt";
import { ask, Button } from "@/ui";

/** Answers thousandths of `unit`, or nothing when it is left. */
export function askWeighed(name: string, unit: string, startMilli: number): Promise<number | undefined> {
  return ask<number>((answer) => (
    <WeighPrompt name={name} unit={unit} startMilli={startMilli} answer={answer} />
  ));
}

function WeighPrompt({
  name,
  unit,
  startMilli,
  answer,
}: {
  name: string;
  unit: string;
  startMilli: number;
  answer(milli?: number): void;
}) {
  const t = useT("tessaron.delivery");
  const all = useT();
  const [typed, setTyped] = useState<string | undefined>(
    startMilli > 0 ? plainQuantity(startMilli) : undefined,
  );
  const [weighedMilli, setWeighedMilli] = useState<number>();
  return (
    <QuantityPrompt
      title={t("weigh_title", { name })}
      unit={unit}
      shown={typed ?? (weighedMilli ? plainQuantity(weighedMilli) : "")}
      typed={typed ?? ""}
      onType={setTyped}
      label={() => t("weigh_label")}
      confirmLabel={(amount) => all("tessaron.amount.set", { amount })}
      answer={answer}
    >
      <Slot of={slots.scaleLine} unit={unit} onReading={setWeighedMilli} />
      {typed !== undefined && weighedMilli !== undefined && (
        <Button variant="outline" icon={Scale} onClick={() => setTyped(undefined)}>
          {all("tessaron.amount.use", { amount: quantityText(weighedMilli, unit) })}
        </Button>
      )}
    </QuantityPrompt>
  );
}
