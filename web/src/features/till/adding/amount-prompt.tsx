import { priceOfAmount, priceUnit, unitSymbol } from "@/domain/measures";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { ScalePrompt } from "@/parts/scale-prompt";
import { ask } from "@/ui";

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
  return (
    <ScalePrompt
      title={t("tessaron.amount.title")}
      description={`${name} · ${t("tessaron.order.price_per", { price: money(priceMinor), unit: priceUnit(unit, basis) })}`}
      unit={unit}
      startMilli={currentMilli}
      hint={t("tessaron.amount.hint", { unit: unitSymbol(unit) })}
      label={(milli) =>
        t("tessaron.amount.total", {
          amount: milli > 0 ? money(priceOfAmount(priceMinor, milli, basis)) : "—",
        })
      }
      confirmLabel={(amount) => t(currentMilli ? "tessaron.amount.set" : "tessaron.amount.add", { amount })}
      answer={answer}
    />
  );
}
