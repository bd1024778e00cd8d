import { useState } from "react";
import { plainQuantity } from "@/domain/measures";
import { useT } from "@/i18n";
import { QuantityPrompt } from "@/parts/quantity-prompt";
import { ask } from "@/ui";
import type { Dish } from "./board";

/** Asks what a weighed dish really came to. Answers thousandths of its measure, or nothing. */
export function askWeight(dish: Dish): Promise<number | undefined> {
  return ask<number>((answer) => <WeightPrompt dish={dish} answer={answer} />);
}

function WeightPrompt({ dish, answer }: { dish: Dish; answer(milli?: number): void }) {
  const t = useT();
  const [typed, setTyped] = useState(plainQuantity(dish.qtyMilli));
  return (
    <QuantityPrompt
      title={t("tessaron.kds.reweigh_hint", { name: dish.name })}
      unit={dish.measure ?? ""}
      shown={typed}
      typed={typed}
      onType={setTyped}
      label={() => t("tessaron.kds.reweigh")}
      confirmLabel={(amount) => t("tessaron.amount.set", { amount })}
      answer={answer}
    />
  );
}
