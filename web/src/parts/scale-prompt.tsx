import { Scale } from "lucide-react";
import { type ComponentProps, useState } from "react";
import { plainQuantity, quantityText } from "@/domain/measures";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { Button } from "@/ui";
import { QuantityPrompt } from "./quantity-prompt";
import { Slot } from "./slot";

type ScalePromptProps = Omit<
  ComponentProps<typeof QuantityPrompt>,
  "shown" | "typed" | "onType" | "children"
> & {
  /** What the line holds already, in thousandths; typed in from the start when there is any. */
  startMilli?: number;
};

/**
 * Asks for an amount that the till's scale reads, where it has one. Nothing typed means that the figure follows
 * the scale; once a figure is typed, a button takes the reading back.
 */
export function ScalePrompt({ startMilli, ...prompt }: ScalePromptProps) {
  const t = useT("tessaron.amount");
  const [typed, setTyped] = useState(startMilli && startMilli > 0 ? plainQuantity(startMilli) : undefined);
  const [weighedMilli, setWeighedMilli] = useState<number>();
  return (
    <QuantityPrompt
      {...prompt}
      shown={typed ?? (weighedMilli ? plainQuantity(weighedMilli) : "")}
      typed={typed ?? ""}
      onType={setTyped}
    >
      <Slot of={slots.scaleLine} unit={prompt.unit} onReading={setWeighedMilli} />
      {typed !== undefined && weighedMilli !== undefined && (
        <Button variant="outline" icon={Scale} onClick={() => setTyped(undefined)}>
          {t("use", { amount: quantityText(weighedMilli, prompt.unit) })}
        </Button>
      )}
    </QuantityPrompt>
  );
}
