// A line of free text that a command carries, such as a reason, a note or a reference. It takes no more than
// the native side keeps of such a text.

import type { ReactNode } from "react";
import { textLimits } from "@/native/bindings.gen";
import { Field, Input, type InputProps } from "@/ui";

interface CommandTextFieldProps extends Omit<InputProps, "limit" | "value" | "onChange" | "onValueChange"> {
  label: ReactNode;
  hint?: ReactNode;
  value: string;
  onChange(text: string): void;
}

export function CommandTextField({ label, hint, value, onChange, ...input }: CommandTextFieldProps) {
  return (
    <Field label={label} hint={hint}>
      <Input limit={textLimits.commandText} value={value} onValueChange={onChange} {...input} />
    </Field>
  );
}
