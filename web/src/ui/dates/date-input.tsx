import { useState } from "react";
import { Input, type InputProps } from "../controls/input";
import { useUiEnvironment } from "../environment";

interface DateInputProps extends Omit<InputProps, "value" | "onChange" | "onValueChange"> {
  /** "YYYY-MM-DD", "" for none, or what was typed when it is no date. */
  value: string;
  onChange(value: string): void;
}

/**
 * A date typed in the venue's format rather than picked, for one far from today such as a birthday. A text
 * that is no date is handed on as it stands, for the form to say so beside the box and to keep.
 */
export function DateInput({ value, onChange, ...props }: DateInputProps) {
  const { formatDate, datePattern, parseDate } = useUiEnvironment();
  // What is being typed stays as it is typed; the date is written out afresh once the box is left.
  const [typing, setTyping] = useState<string>();
  const date = parseDate(formatDate(value)) === value ? formatDate(value) : value;

  return (
    <Input
      inputMode="decimal"
      placeholder={datePattern}
      {...props}
      value={typing ?? date}
      onValueChange={(typed) => {
        setTyping(typed);
        onChange(typed.trim() === "" ? "" : (parseDate(typed) ?? typed));
      }}
      onBlur={(event) => {
        setTyping(undefined);
        props.onBlur?.(event);
      }}
    />
  );
}
