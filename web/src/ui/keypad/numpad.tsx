import { Delete } from "lucide-react";
import { useRef } from "react";
import { useT } from "@/i18n";
import { cn } from "../cn";
import { TONE_SURFACE } from "../tone";
import { applyNumpadKey, type NumpadRules } from "./input-rule";
import { Key } from "./key";
import { usePhysicalKeys } from "./use-physical-keys";

export interface NumpadProps extends NumpadRules {
  value: string;
  onChange: (value: string) => void;
  onEnter?: () => void;
  onCancel?: () => void;
  /** Leaves Cancel and Done out; the other keys grow into their places. */
  hideActions?: boolean;
  size?: "default" | "compact";
  presets?: readonly { label: string; value: string }[];
  /** Whether a physical keyboard works it too. */
  keyboard?: boolean;
  className?: string;
}

const ROW_HEIGHTS = {
  default: "auto-rows-[clamp(60px,9vh,5rem)]",
  compact: "auto-rows-[3rem] *:data-[kind=digit]:text-title",
};

/** The keypad for amounts and quantities. It shows no value: put a `NumpadDisplay` above it. */
export function Numpad({
  value,
  onChange,
  onEnter,
  onCancel,
  hideActions,
  size = "default",
  presets,
  keyboard = true,
  className,
  ...rules
}: NumpadProps) {
  const t = useT();
  const pad = useRef<HTMLDivElement>(null);

  function press(key: string) {
    const changed = applyNumpadKey(value, key, rules);
    if (changed !== value) onChange(changed);
  }
  usePhysicalKeys(pad, keyboard, press, onEnter);

  const digits = (row: string) =>
    [...row].map((digit) => (
      <Key key={digit} kind="digit" onPress={() => press(digit)}>
        {digit}
      </Key>
    ));
  const cancels = onCancel !== undefined && !hideActions;
  const hasPoint = rules.allowDecimal !== false;

  return (
    <div ref={pad} dir="ltr" data-slot="numpad" className={cn("flex shrink-0 flex-col gap-2", className)}>
      {presets && presets.length > 0 && (
        <div className="flex flex-wrap gap-2">
          {presets.map((preset) => (
            <Key
              key={preset.label}
              kind="preset"
              className="h-11 min-w-fit flex-1 px-2"
              onPress={() => onChange(preset.value)}
            >
              {preset.label}
            </Key>
          ))}
        </div>
      )}
      <div className={cn("grid grid-cols-4 gap-2", ROW_HEIGHTS[size])}>
        {digits("123")}
        <Key
          kind="action"
          className={cn("text-body-lg", hideActions && "row-span-2")}
          aria-label={t("common.backspace")}
          onPress={() => press("Del")}
        >
          <Delete />
        </Key>
        {digits("456")}
        <Key
          kind="action"
          className={cn(hideActions ? "col-start-4 row-span-2 row-start-3" : !cancels && "row-span-2")}
          onPress={() => press("Clear")}
        >
          {t("common.clear")}
        </Key>
        {digits("789")}
        {cancels && (
          <Key kind="action" onPress={onCancel}>
            {t("common.cancel")}
          </Key>
        )}
        <Key kind="digit" className={hasPoint ? "col-span-2" : "col-span-3"} onPress={() => press("0")}>
          0
        </Key>
        {hasPoint && (
          <Key kind="digit" onPress={() => press(".")}>
            {rules.decimalSeparator ?? "."}
          </Key>
        )}
        {!hideActions && (
          <Key kind="action" className={cn("font-bold", TONE_SURFACE.ok)} onPress={() => onEnter?.()}>
            {t("common.done")}
          </Key>
        )}
      </div>
    </div>
  );
}

interface NumpadDisplayProps {
  value: string;
  label?: string;
  /** Shown faintly while nothing is typed. */
  placeholder?: string;
  /** A measure's symbol, after the figure in the page's own direction. */
  unit?: string;
  /**
   * An amount's currency mark, on the side where the venue's amounts have it. The figure and its mark read from
   * the left on every page, as the screens' amounts do, rather than trade places on a right-to-left one.
   */
  mark?: { text: string; before: boolean };
  invalid?: boolean;
}

export function NumpadDisplay({ value, label, placeholder = "0", unit, mark, invalid }: NumpadDisplayProps) {
  return (
    <div
      data-slot="input"
      className={cn(
        "flex h-14 shrink-0 items-center gap-2 rounded-xl border border-border-strong bg-surface-elevated px-4",
        invalid && "border-destructive",
      )}
    >
      <span className="me-auto text-caption text-fg-muted">{label}</span>
      <span dir="ltr" className="flex min-w-0 items-center gap-2">
        {mark?.before && <span className="font-semibold text-fg-muted">{mark.text}</span>}
        <output
          aria-label={label}
          className={cn("truncate font-bold text-display tabular-nums", !value && "text-fg-subtle")}
        >
          {value || placeholder}
        </output>
        {mark && !mark.before && <span className="font-semibold text-fg-muted">{mark.text}</span>}
      </span>
      {unit && <span className="font-semibold text-fg-muted">{unit}</span>}
    </div>
  );
}
