import { Check, Minus } from "lucide-react";
import { Checkbox as CheckboxPrimitive, Switch as SwitchPrimitive } from "radix-ui";
import { type ReactNode, useId } from "react";
import { cn } from "../cn";
import { useFieldControl } from "./field";

interface ToggleProps {
  checked: boolean;
  onChange: (checked: boolean) => void;
  disabled?: boolean;
  className?: string;
  "aria-label"?: string;
}

/** Widens what a finger may hit beyond what is drawn. */
const TOUCH_HALO = "relative before:absolute before:-inset-2.5";

/** On or off. Give it its words with `<Field layout="row">`. */
export function Switch({ onChange, className, ...props }: ToggleProps) {
  return (
    <SwitchPrimitive.Root
      data-slot="switch"
      onCheckedChange={onChange}
      className={cn(
        TOUCH_HALO,
        "h-7 w-12 shrink-0 rounded-pill bg-fg/22 p-0.5 transition-colors disabled:opacity-45 data-[state=checked]:bg-primary",
        className,
      )}
      {...useFieldControl(props)}
      {...props}
    >
      <SwitchPrimitive.Thumb
        className={cn(
          "block size-6 rounded-pill bg-white shadow-sm transition-transform",
          "data-[state=checked]:translate-x-5 rtl:data-[state=checked]:-translate-x-5",
        )}
      />
    </SwitchPrimitive.Root>
  );
}

interface CheckboxProps extends Omit<ToggleProps, "checked"> {
  checked: boolean | "indeterminate";
  label?: ReactNode;
  hint?: ReactNode;
}

export function Checkbox({ onChange, label, hint, className, ...props }: CheckboxProps) {
  const id = useId();
  const fieldControl = useFieldControl(props);
  const box = (
    <CheckboxPrimitive.Root
      data-slot="checkbox"
      onCheckedChange={(checked) => onChange(checked === true)}
      className={cn(
        TOUCH_HALO,
        "grid size-6 shrink-0 place-items-center rounded-md border border-fg-subtle bg-surface-elevated text-caption disabled:opacity-45",
        props.checked && "border-primary bg-primary text-primary-contrast",
        !label && className,
      )}
      {...(label ? { id } : fieldControl)}
      {...props}
    >
      <CheckboxPrimitive.Indicator className="*:stroke-3">
        {props.checked === "indeterminate" ? <Minus /> : <Check />}
      </CheckboxPrimitive.Indicator>
    </CheckboxPrimitive.Root>
  );
  if (!label) return box;

  return (
    <label htmlFor={id} className={cn("flex min-h-11 items-center gap-3", className)}>
      {box}
      <span className={cn("min-w-0", props.disabled && "text-fg-muted")}>
        {label}
        {hint && <span className="block text-caption text-fg-muted">{hint}</span>}
      </span>
    </label>
  );
}
