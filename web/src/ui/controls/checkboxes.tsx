import type { Option } from "./option";
import { Checkbox } from "./toggles";

interface CheckboxesProps<Value extends string | number> {
  options: readonly Option<Value>[];
  /** Those ticked. */
  value: readonly Value[];
  /** Gives those ticked in the options' order. */
  onChange: (value: Value[]) => void;
  disabled?: boolean;
  /** How the boxes stand: `flex flex-wrap gap-x-6`, `flex flex-col gap-2`. */
  className?: string;
}

/** Any number of the options, each ticked or not. */
export function Checkboxes<Value extends string | number>({
  options,
  value,
  onChange,
  disabled,
  className,
}: CheckboxesProps<Value>) {
  const tick = (choice: Value, on: boolean) =>
    onChange(
      options.flatMap((option) =>
        (option.value === choice ? on : value.includes(option.value)) ? [option.value] : [],
      ),
    );
  return (
    <div className={className}>
      {options.map((option) => (
        <Checkbox
          key={option.value}
          label={option.label}
          hint={option.hint}
          disabled={disabled || option.disabled}
          checked={value.includes(option.value)}
          onChange={(on) => tick(option.value, on)}
        />
      ))}
    </div>
  );
}
