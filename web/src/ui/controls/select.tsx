import { Check, ChevronDown, ChevronUp } from "lucide-react";
import { Select as Primitive } from "radix-ui";
import { useT } from "@/i18n";
import { cn } from "../cn";
import { FLOATING_ROW, floatingPanel } from "../overlays/floating";
import { useFieldControl } from "./field";
import { FIELD_BOX } from "./input";
import { type ChoiceProps, choiceBinding, type Option, optionKey } from "./option";

export const PICKER_BOX = cn(
  FIELD_BOX,
  "flex items-center justify-between gap-2 text-start data-placeholder:text-fg-subtle",
);

/** A picker's box that grows a line where its choice is longer than it is wide, so that the choice reads whole. */
export const CHOICE_BOX = cn(PICKER_BOX, "h-auto min-h-11 py-1.5 leading-snug");

/** The choice in a picker's box: "Imprimé en grand sur les commandes à emporter" on two lines, never cut. */
export const CHOICE_TEXT = "min-w-0 break-words";

export function OptionContent({ option, chosen }: { option: Option<string | number>; chosen: boolean }) {
  return (
    <>
      {option.icon && <option.icon className="text-fg-muted" />}
      <span className="min-w-0 flex-1">
        <span className={cn("block truncate", chosen && "font-bold")}>{option.label}</span>
        {option.hint && <span className="block text-caption text-fg-muted">{option.hint}</span>}
      </span>
      <Check className={cn("text-primary-fg", !chosen && "invisible")} />
    </>
  );
}

/** One of a list. For a list too long to scan, use `Combobox`. */
export function Select<Value extends string | number>(props: ChoiceProps<Value> & { placeholder?: string }) {
  const t = useT();
  const { value, options, placeholder, disabled, className } = props;
  const chosen = options.find((option) => option.value === value);

  return (
    <Primitive.Root disabled={disabled} {...choiceBinding(props)}>
      <Primitive.Trigger
        data-slot="select-trigger"
        aria-label={props["aria-label"]}
        className={cn(CHOICE_BOX, className)}
        {...useFieldControl(props)}
      >
        <span className={CHOICE_TEXT}>{chosen?.label ?? placeholder ?? t("common.choose")}</span>
        <ChevronDown className="shrink-0 text-fg-muted" />
      </Primitive.Trigger>
      <Primitive.Portal>
        <Primitive.Content
          position="popper"
          {...floatingPanel(
            "max-h-[min(24rem,var(--radix-popper-available-height))] min-w-(--radix-select-trigger-width)",
          )}
        >
          <Primitive.ScrollUpButton className="flex justify-center text-fg-muted">
            <ChevronUp />
          </Primitive.ScrollUpButton>
          <Primitive.Viewport>
            {options.map((option) => (
              <Primitive.Item
                key={option.value}
                value={optionKey(option.value)}
                textValue={option.label}
                aria-label={option.label}
                disabled={option.disabled}
                className={FLOATING_ROW}
              >
                <OptionContent option={option} chosen={option === chosen} />
              </Primitive.Item>
            ))}
          </Primitive.Viewport>
          <Primitive.ScrollDownButton className="flex justify-center text-fg-muted">
            <ChevronDown />
          </Primitive.ScrollDownButton>
        </Primitive.Content>
      </Primitive.Portal>
    </Primitive.Root>
  );
}
