import { useState } from "react";
import {
  decimalSeparator,
  parseQuantity,
  plainQuantity,
  QUANTITY_DECIMALS,
  quantityText,
  unitSymbol,
} from "@/domain/measures";
import { useT } from "@/i18n";
import { ask, Button, Modal, Numpad, NumpadDisplay } from "@/ui";
import type { Dish } from "./board";

/** Asks what a weighed dish really came to. Answers thousandths of its measure, or nothing. */
export function askWeight(dish: Dish): Promise<number | undefined> {
  return ask<number>((answer) => <WeightPrompt dish={dish} answer={answer} />);
}

function WeightPrompt({ dish, answer }: { dish: Dish; answer(milli?: number): void }) {
  const t = useT();
  const unit = dish.measure ?? "";
  const [typed, setTyped] = useState(plainQuantity(dish.qtyMilli));
  const milli = parseQuantity(typed) ?? 0;
  const confirm = () => milli > 0 && answer(milli);
  return (
    <Modal
      size="sm"
      className="max-w-md"
      title={t("tessaron.kds.reweigh_hint", { name: dish.name })}
      onClose={() => answer()}
      footer={
        <>
          <Button variant="outline" size="lg" onClick={() => answer()}>
            {t("common.cancel")}
          </Button>
          <Button size="lg" disabled={milli <= 0} onClick={confirm}>
            {t("tessaron.amount.set", { amount: quantityText(milli, unit) })}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-2">
        <NumpadDisplay value={typed} unit={unitSymbol(unit)} label={t("tessaron.kds.reweigh")} />
        <Numpad
          size="compact"
          hideActions
          value={typed}
          onChange={setTyped}
          onEnter={confirm}
          maxDecimals={QUANTITY_DECIMALS}
          decimalSeparator={decimalSeparator()}
        />
      </div>
    </Modal>
  );
}
