import { Minus, Plus } from "lucide-react";
import type { ReactNode } from "react";
import { useT } from "@/i18n";
import { cn } from "../cn";
import { Button } from "./button";
import { useFieldControl } from "./field";

interface StepperProps {
  value: number;
  onChange: (value: number) => void;
  min?: number;
  max?: number;
  step?: number;
  format?: (value: number) => ReactNode;
  disabled?: boolean;
  className?: string;
  "aria-label"?: string;
}

/** A small count between a minus and a plus. */
export function Stepper({
  value,
  onChange,
  min = 0,
  max = Infinity,
  step = 1,
  format,
  className,
  ...props
}: StepperProps) {
  const t = useT();
  const moveBy = (amount: number) =>
    onChange(Math.min(max, Math.max(min, Number((value + amount).toFixed(6)))));

  return (
    <fieldset
      className={cn("inline-flex w-fit shrink-0 items-center", className)}
      {...useFieldControl(props)}
      {...props}
    >
      <Button
        variant="outline"
        size="icon"
        icon={Minus}
        aria-label={t("common.decrease")}
        disabled={value <= min}
        onClick={() => moveBy(-step)}
      />
      <output className="min-w-12 px-2 text-center font-bold text-body-lg tabular-nums">
        {format?.(value) ?? value}
      </output>
      <Button
        variant="outline"
        size="icon"
        icon={Plus}
        aria-label={t("common.increase")}
        disabled={value >= max}
        onClick={() => moveBy(step)}
      />
    </fieldset>
  );
}
