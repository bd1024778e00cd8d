import { Delete } from "lucide-react";
import { useRef } from "react";
import { useT } from "@/i18n";
import { cn } from "../cn";
import { applyNumpadKey } from "./input-rule";
import { Key } from "./key";
import { usePhysicalKeys } from "./use-physical-keys";

export const PIN_MIN_DIGITS = 4;
export const PIN_MAX_DIGITS = 12;

const PIN_RULES = { allowDecimal: false, maxLength: PIN_MAX_DIGITS, keepLeadingZeros: true };

interface PinPadProps {
  value: string;
  onChange: (value: string) => void;
  /** What Enter does, once the PIN is long enough. */
  onEnter?: () => void;
  /** Why the last entry was refused. It shows in place of the dots until a digit is typed. */
  error?: string;
  disabled?: boolean;
  className?: string;
}

function PinEntry({ length, error }: { length: number; error?: string }) {
  const t = useT();
  if (error && length === 0) {
    return (
      <p role="alert" className="animate-shake text-center font-semibold text-caption text-status-danger-fg">
        {error}
      </p>
    );
  }
  return (
    <div role="img" aria-label={t("common.pin_digits", { count: length })} className="flex gap-2.5">
      {length === 0 && <span className="text-fg-subtle text-title">—</span>}
      {Array.from({ length }, (_, position) => (
        // biome-ignore lint/suspicious/noArrayIndexKey: a dot is nothing but its position
        <span key={position} className="size-3.5 animate-pop rounded-full bg-fg" />
      ))}
    </div>
  );
}

/** One dot for each digit, over keys in a phone's layout. The confirming button is the caller's. */
export function PinPad({ value, onChange, onEnter, error, disabled = false, className }: PinPadProps) {
  const t = useT();
  const pad = useRef<HTMLDivElement>(null);

  const press = (key: string) => disabled || onChange(applyNumpadKey(value, key, PIN_RULES));
  const enter = () => disabled || value.length < PIN_MIN_DIGITS || onEnter?.();
  usePhysicalKeys(pad, true, press, onEnter && enter);

  const digit = (key: string) => (
    <Key key={key} kind="digit" onPress={() => press(key)}>
      {key}
    </Key>
  );

  return (
    <div ref={pad} data-slot="pin-pad" className={cn("flex w-full shrink-0 flex-col gap-2", className)}>
      <div className="grid min-h-11 place-items-center">
        <PinEntry length={value.length} error={error} />
      </div>
      <div dir="ltr" className="grid auto-rows-[clamp(60px,8.5vh,4.5rem)] grid-cols-3 gap-2">
        {[..."123456789"].map(digit)}
        <Key kind="action" onPress={() => press("Clear")}>
          {t("common.clear")}
        </Key>
        {digit("0")}
        <Key
          kind="action"
          className="text-body-lg"
          aria-label={t("common.backspace")}
          onPress={() => press("Del")}
        >
          <Delete />
        </Key>
      </div>
    </div>
  );
}
