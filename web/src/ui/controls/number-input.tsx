import { useState } from "react";
import { cn } from "../cn";
import { Input, type InputProps } from "./input";

interface NumberInputProps extends Omit<InputProps, "value" | "onChange" | "onValueChange"> {
  /** Null while the box is empty. */
  value: number | null;
  onChange: (value: number | null) => void;
  decimals?: number;
  allowNegative?: boolean;
  /** How the value is shown while it is not being typed. */
  write?: (value: number) => string;
}

function parseTyped(text: string): number | null {
  const number = Number.parseFloat(text.replace(",", "."));
  return Number.isFinite(number) ? number : null;
}

/** A box that takes only a number, with a point or a comma. Ranges are for the form to judge. */
export function NumberInput({
  value,
  onChange,
  decimals = 0,
  allowNegative = false,
  write = String,
  className,
  ...props
}: NumberInputProps) {
  // What was typed stays on screen for as long as it means the value, so "1." is not tidied to "1".
  const [typed, setTyped] = useState<string>();
  const fraction = decimals > 0 ? `([.,]\\d{0,${decimals}})?` : "";
  const allowed = new RegExp(`^${allowNegative ? "-?" : ""}\\d{0,12}${fraction}$`);
  const showsTyped = typed !== undefined && (parseTyped(typed) ?? 0) === (value ?? 0);
  const written = value === null ? "" : write(value);

  return (
    <Input
      inputMode={decimals > 0 ? "decimal" : "numeric"}
      className={cn("tabular-nums", className)}
      value={showsTyped ? typed : written}
      onValueChange={(text) => {
        if (!allowed.test(text)) return;
        setTyped(text);
        onChange(parseTyped(text));
      }}
      {...props}
      onBlur={(event) => {
        setTyped(undefined);
        props.onBlur?.(event);
      }}
    />
  );
}

type CommittedProps = Omit<NumberInputProps, "onChange"> & { onCommit: (value: number | null) => void };

/** Reports a changed number only on Enter and when it is left, for a value that takes effect at once. */
export function CommittedNumberInput({ value, onCommit, ...props }: CommittedProps) {
  const [edit, setEdit] = useState<{ value: number | null }>();
  return (
    <NumberInput
      {...props}
      value={edit ? edit.value : value}
      onChange={(typed) => setEdit({ value: typed })}
      onKeyDown={(event) => event.key === "Enter" && event.currentTarget.blur()}
      onBlur={() => {
        setEdit(undefined);
        if (edit && edit.value !== value) onCommit(edit.value);
      }}
    />
  );
}
