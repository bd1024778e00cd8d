import type { LucideIcon } from "lucide-react";

/** One of the values that a select, a segmented control or a radio group offers. */
export interface Option<Value extends string | number = string> {
  value: Value;
  label: string;
  hint?: string;
  icon?: LucideIcon;
  disabled?: boolean;
}

/** The options of a choice among `values`, each named by `label`. */
export function optionsOf<Value extends string | number>(
  values: readonly Value[],
  label: (value: Value) => string,
): Option<Value>[] {
  return values.map((value) => ({ value, label: label(value) }));
}

export interface ChoiceProps<Value extends string | number> {
  value: Value | null | undefined;
  onChange: (value: NoInfer<Value>) => void;
  options: readonly Option<Value>[];
  disabled?: boolean;
  className?: string;
  /** Needed only outside a `Field`. */
  "aria-label"?: string;
}

/** Radix knows only non-empty texts as values; these carry numbers and the empty text through it. */
export const optionKey = (value: string | number) => `=${value}`;

export function choiceBinding<Value extends string | number>({
  value,
  options,
  onChange,
}: Pick<ChoiceProps<Value>, "value" | "options" | "onChange">) {
  return {
    value: options.some((option) => option.value === value) ? optionKey(value ?? "") : "",
    onValueChange: (key: string) => {
      const chosen = options.find((option) => optionKey(option.value) === key);
      if (chosen) onChange(chosen.value);
    },
  };
}
