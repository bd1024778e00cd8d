import { Keyboard, type LucideIcon } from "lucide-react";
import { ContextMenu } from "radix-ui";
import { type ChangeEvent, type ComponentProps, type ReactElement, type ReactNode, useState } from "react";
import { useT } from "@/i18n";
import { cn } from "../cn";
import { useUiEnvironment } from "../environment";
import { FLOATING_PANEL, FLOATING_ROW } from "../overlays/floating";
import { useFieldControl } from "./field";
import { useTextLimit } from "./text-limit";

/** The look of everything that holds a value. */
export const FIELD_BOX = cn(
  "h-11 w-full min-w-0 rounded-lg border border-border-strong bg-surface-elevated px-3 text-fg",
  "placeholder:text-fg-subtle focus-visible:-outline-offset-1 disabled:opacity-55",
  "aria-invalid:border-destructive aria-invalid:outline-destructive",
);

/** On a device without a keyboard, focus calls up the on-screen one and a long press toggles it. */
function WithOnScreenKeyboard({
  children,
}: {
  children: ReactElement<{ inputMode?: string; readOnly?: boolean }>;
}) {
  const t = useT();
  const toggleKeyboard = useUiEnvironment((environment) => environment.toggleKeyboard);
  if (!toggleKeyboard || children.props.readOnly || children.props.inputMode === "none") return children;

  return (
    <ContextMenu.Root>
      <ContextMenu.Trigger
        asChild
        onFocus={(event) => {
          // Coming from another text field, the keyboard is up already and a toggle would hide it.
          const wasTyping = event.relatedTarget?.matches("input, textarea, [role=menu], [role=menuitem]");
          if (!wasTyping) toggleKeyboard();
        }}
      >
        {children}
      </ContextMenu.Trigger>
      <ContextMenu.Portal>
        <ContextMenu.Content data-slot="floating-panel" className={FLOATING_PANEL}>
          <ContextMenu.Item className={FLOATING_ROW} onSelect={toggleKeyboard}>
            <Keyboard />
            {t("common.toggle_keyboard")}
          </ContextMenu.Item>
        </ContextMenu.Content>
      </ContextMenu.Portal>
    </ContextMenu.Root>
  );
}

export interface InputProps extends ComponentProps<"input"> {
  onValueChange?: (value: string) => void;
  icon?: LucideIcon;
  /** A unit or a button inside the end of the box. */
  suffix?: ReactNode;
  /** The most characters that it takes: one of the native side's `textLimits`. A count shows near it. */
  limit?: number;
}

/** Puts the count of a limited box under it; a box without a limit is left as it is. */
function WithCount({
  note,
  className,
  children,
}: {
  note: ReactNode;
  className?: string;
  children: ReactNode;
}) {
  if (note === null) return children;
  return (
    <div className={cn("flex w-full min-w-0 flex-col gap-1", className)}>
      {children}
      {note}
    </div>
  );
}

/**
 * What a text box of the kit passes its element, before the caller's own props: a change that first fits the
 * limit, and the attributes of the field around it with the count's id added.
 */
function useTextBox<Box extends HTMLInputElement | HTMLTextAreaElement>(
  props: { value?: unknown; defaultValue?: unknown; "aria-label"?: string },
  limit: number | undefined,
  onChange: ((event: ChangeEvent<Box>) => void) | undefined,
  onValueChange: ((value: string) => void) | undefined,
) {
  const { fit, note, describedBy } = useTextLimit(limit, props.value);
  const field = useFieldControl(props);
  // What is typed runs in its own direction, a Latin name from the left even on a right-to-left page. An empty
  // box keeps the page's, which its placeholder is written in.
  const [typedInto, setTypedInto] = useState(() => String(props.defaultValue ?? "") !== "");
  const holdsText = props.value === undefined ? typedInto : String(props.value) !== "";
  const box = {
    dir: holdsText ? "auto" : undefined,
    onChange: (event: ChangeEvent<Box>) => {
      fit(event.target);
      setTypedInto(event.target.value !== "");
      onChange?.(event);
      onValueChange?.(event.target.value);
    },
    ...field,
    "aria-describedby": cn(field["aria-describedby"], describedBy) || undefined,
  };
  return { note, box };
}

/*
 * The room that a box leaves for its icon and its suffix, on the sides where they stand: those of the page's
 * direction, which may not be the box's own, as a figure typed into a right-to-left page runs from the left.
 */
const ICON_ROOM = "[:dir(ltr)>&]:pl-10 [:dir(rtl)>&]:pr-10";
const SUFFIX_ROOM = "[:dir(ltr)>&]:pr-12 [:dir(rtl)>&]:pl-12";

export function Input({
  onValueChange,
  onChange,
  icon: Icon,
  suffix,
  limit,
  className,
  ...props
}: InputProps) {
  const { note, box } = useTextBox(props, limit, onChange, onValueChange);
  return (
    <WithCount note={note} className={className}>
      <div className={cn("relative flex w-full min-w-0 items-center", note === null && className)}>
        {Icon && <Icon className="pointer-events-none absolute start-3 text-fg-subtle" />}
        <WithOnScreenKeyboard>
          <input
            data-slot="input"
            autoComplete="off"
            spellCheck={false}
            className={cn(FIELD_BOX, "[text-align:inherit]", Icon && ICON_ROOM, suffix && SUFFIX_ROOM)}
            {...box}
            {...props}
          />
        </WithOnScreenKeyboard>
        {suffix && (
          <span className="absolute end-0 flex min-w-11 justify-center text-caption text-fg-muted">
            {suffix}
          </span>
        )}
      </div>
    </WithCount>
  );
}

/** A box that keeps only the digits typed or pasted into it, for a count or a code. */
export function DigitsInput({ onValueChange, ...props }: InputProps) {
  return (
    <Input
      inputMode="numeric"
      {...props}
      onValueChange={(text) => onValueChange?.(text.replace(/\D/g, ""))}
    />
  );
}

export function TextArea({
  onValueChange,
  onChange,
  limit,
  className,
  ...props
}: ComponentProps<"textarea"> & Pick<InputProps, "onValueChange" | "limit">) {
  const { note, box } = useTextBox(props, limit, onChange, onValueChange);
  return (
    <WithCount note={note}>
      <WithOnScreenKeyboard>
        <textarea
          data-slot="textarea"
          rows={3}
          className={cn(FIELD_BOX, "h-auto resize-none py-2.5", className)}
          {...box}
          {...props}
        />
      </WithOnScreenKeyboard>
    </WithCount>
  );
}
