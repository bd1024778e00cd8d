import { cn } from "../cn";
import { Checkbox } from "./toggles";

interface CheckboxGroupProps<Value extends string> {
  /** Every value that can be ticked, in the order they are shown and kept. */
  choices: readonly Value[];
  value: readonly Value[];
  /** The ticked values, in the order of `choices`. */
  onChange(value: NoInfer<Value>[]): void;
  label(choice: NoInfer<Value>): string;
  disabled?: boolean;
  className?: string;
}

/** A tick for each of a few values, of which any may be chosen. */
export function CheckboxGroup<Value extends string>({
  choices,
  value,
  onChange,
  label,
  disabled,
  className,
}: CheckboxGroupProps<Value>) {
  const tick = (choice: Value, on: boolean) =>
    onChange(choices.filter((each) => (each === choice ? on : value.includes(each))));
  return (
    <div className={cn("flex flex-wrap gap-x-5 gap-y-2", className)}>
      {choices.map((choice) => (
        <Checkbox
          key={choice}
          label={label(choice)}
          disabled={disabled}
          checked={value.includes(choice)}
          onChange={(on) => tick(choice, on)}
        />
      ))}
    </div>
  );
}
