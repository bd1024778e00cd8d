import { Input } from "../controls/input";
import { PIN_MAX_DIGITS } from "./pin-pad";

/** A PIN among the other fields of a form, where a whole `PinPad` has no room. */
export function PinInput({ value, onChange }: { value: string; onChange(pin: string): void }) {
  return (
    <Input
      type="password"
      inputMode="numeric"
      maxLength={PIN_MAX_DIGITS}
      value={value}
      onValueChange={(typed) => onChange(typed.replace(/\D/g, ""))}
    />
  );
}
