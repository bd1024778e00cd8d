// A text box over a setting that is stored in its read form: a number, or a trimmed text.

import { useState } from "react";
import { Input } from "@/ui";

/**
 * A box that keeps what is typed while it reads as the stored value, so that a number can be cleared and typed
 * again and a space can be typed inside a word; what is stored is what `read` makes of the text.
 */
export function TypedInput<T extends string | number>({
  value,
  read,
  onChange,
  ...input
}: {
  value: T;
  read(text: string): T;
  onChange(value: T): void;
  className?: string;
  inputMode?: "numeric";
  maxLength?: number;
  disabled?: boolean;
}) {
  const [typed, setTyped] = useState(String(value));
  let shown = typed;
  if (read(typed) !== value) {
    // Changed elsewhere, by the save bar's reset for one: show what is stored.
    shown = String(value);
    setTyped(shown);
  }
  return (
    <Input
      {...input}
      value={shown}
      onValueChange={(text) => {
        setTyped(text);
        onChange(read(text));
      }}
    />
  );
}
