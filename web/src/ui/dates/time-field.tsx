import { Clock } from "lucide-react";
import { useState } from "react";
import { cn } from "../cn";
import { Input, type InputProps } from "../controls/input";

/** Reads "9", "930", "9:30" and "21.30" as a time of day. */
function parseTime(text: string): string | undefined {
  const [, hours, minutes = "00"] = /^([01]?\d|2[0-3])(?:[:.]?([0-5]\d))?$/.exec(text.trim()) ?? [];
  return hours && `${hours.padStart(2, "0")}:${minutes}`;
}

interface TimeFieldProps extends Omit<InputProps, "value" | "onChange" | "onValueChange"> {
  /** "HH:MM", or the empty text. */
  value: string;
  onChange: (time: string) => void;
  /** Called when what is typed is not a time, for a form that must not go on with the last one. */
  onMistyped?: () => void;
}

/** A time of day. It reports only valid times, and shows the last one again when it is left. */
export function TimeField({ value, onChange, onMistyped, className, ...props }: TimeFieldProps) {
  const [typed, setTyped] = useState<string>();
  return (
    <Input
      icon={Clock}
      inputMode="numeric"
      maxLength={5}
      placeholder="--:--"
      className={cn("w-28 shrink-0 tabular-nums", className)}
      value={typed ?? value}
      onFocus={(event) => event.target.select()}
      onBlur={() => setTyped(undefined)}
      onValueChange={(text) => {
        setTyped(text);
        const time = parseTime(text);
        if (time) onChange(time);
        else onMistyped?.();
      }}
      {...props}
    />
  );
}
