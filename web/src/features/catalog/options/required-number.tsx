import { useState } from "react";
import { Input, type InputProps } from "@/ui";

interface RequiredNumberProps extends Omit<InputProps, "value" | "onChange"> {
  /** How the value in force is written. */
  text: string;
  /** Nothing when what was typed is not a value. */
  parse(typed: string): number | undefined;
  onChange(value: number): void;
}

/** A number that cannot be left out: a text that is none is marked, and goes when the box is left. */
export function RequiredNumber({ text, parse, onChange, ...input }: RequiredNumberProps) {
  const [typed, setTyped] = useState<string>();
  function type(next: string) {
    setTyped(next);
    const value = parse(next);
    if (value !== undefined) onChange(value);
  }
  return (
    <Input
      inputMode="decimal"
      aria-invalid={typed !== undefined && parse(typed) === undefined}
      value={typed ?? text}
      onValueChange={type}
      onFocus={(event) => event.target.select()}
      onBlur={() => setTyped(undefined)}
      {...input}
    />
  );
}
