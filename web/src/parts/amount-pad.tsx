import type { CurrencyStamp } from "@/domain/money";
import { useMoneyEntry } from "@/domain/money-entry";
import { Numpad, NumpadDisplay } from "@/ui";

interface AmountPadProps {
  label?: string;
  /** As it was typed; `useMoneyEntry().parse` reads it. */
  value: string;
  onChange(typed: string): void;
  /** Shown faintly while nothing is typed. */
  placeholderMinor?: number;
  invalid?: boolean;
  stamp?: CurrencyStamp;
}

/** A keypad for an amount of money, under its display. */
export function AmountPad({ value, onChange, placeholderMinor = 0, stamp, ...display }: AmountPadProps) {
  const entry = useMoneyEntry(stamp);
  return (
    <div className="flex min-w-0 flex-col gap-2">
      <NumpadDisplay
        value={value}
        placeholder={entry.write(placeholderMinor)}
        mark={entry.mark}
        {...display}
      />
      <Numpad size="compact" hideActions value={value} onChange={onChange} {...entry.keys} />
    </div>
  );
}
