// Weighs a line of a store order sold by measure: from the scale where the till has one, else typed.

import { useT } from "@/i18n";
import { ScalePrompt } from "@/parts/scale-prompt";
import { ask } from "@/ui";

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
  return (
    <ScalePrompt
      title={t("weigh_title", { name })}
      unit={unit}
      startMilli={startMilli}
      label={() => t("weigh_label")}
      confirmLabel={(amount) => all("tessaron.amount.set", { amount })}
      answer={answer}
    />
  );
}
