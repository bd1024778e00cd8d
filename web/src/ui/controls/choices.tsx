import { RadioGroup as Primitive } from "radix-ui";
import { type ReactNode, type Ref, useRef } from "react";
import { cn } from "../cn";
import { useEvenRows } from "./even-rows";
import { useFieldControl } from "./field";
import { type ChoiceProps, choiceBinding, optionKey } from "./option";
import { Tile } from "./tile";

function Group<Value extends string | number>({
  children,
  ref,
  ...props
}: ChoiceProps<Value> & { children: ReactNode; ref?: Ref<HTMLDivElement> }) {
  return (
    <Primitive.Root
      ref={ref}
      aria-label={props["aria-label"]}
      disabled={props.disabled}
      className={props.className}
      {...useFieldControl(props)}
      {...choiceBinding(props)}
    >
      {children}
    </Primitive.Root>
  );
}

/**
 * One of two to five short choices, all in view. Where they do not fit one row they take rows that share them
 * evenly, rather than leave the last alone on a row of its own.
 */
export function Segmented<Value extends string | number>({
  iconsOnly,
  ...props
}: ChoiceProps<Value> & { iconsOnly?: boolean }) {
  const group = useRef<HTMLDivElement>(null);
  useEvenRows(group, props.options.map(({ label }) => label).join("\n"));
  return (
    <Group
      {...props}
      ref={group}
      className={cn("inline-flex max-w-full shrink-0 flex-wrap rounded-lg bg-fg/7 p-0.75", props.className)}
    >
      {props.options.map((option) => (
        <Primitive.Item
          key={option.value}
          data-slot="segment"
          value={optionKey(option.value)}
          disabled={option.disabled}
          title={iconsOnly ? option.label : undefined}
          className={cn(
            // A choice whose name is longer than the whole line, as in a long language on a phone, takes a
            // second line rather than run past the group's edge.
            "flex min-h-9.5 flex-auto items-center justify-center gap-1.5 rounded-[calc(var(--radius-lg)*0.75)] px-3 py-1 text-center text-balance",
            "font-semibold text-caption text-fg-muted -outline-offset-2 hover:text-fg disabled:opacity-45",
            "data-[state=checked]:bg-surface-elevated data-[state=checked]:text-fg data-[state=checked]:shadow-sm",
            "dark:data-[state=checked]:bg-fg/16",
          )}
        >
          {option.icon && <option.icon />}
          <span className={cn(iconsOnly && "sr-only")}>{option.label}</span>
        </Primitive.Item>
      ))}
    </Group>
  );
}

/**
 * One of a few choices that each need a sentence. `className` sets the columns. Its rows are sized to their
 * cards' content: left "auto", WebKitGTK keeps each row at the height it first stretched its card to, so that a
 * window made narrower while it shows leaves a label that now takes two lines spilling out of its card.
 */
export function RadioCards<Value extends string | number>(props: ChoiceProps<Value>) {
  return (
    <Group {...props} className={cn("grid auto-rows-min gap-2", props.className)}>
      {props.options.map((option) => {
        const chosen = option.value === props.value;
        return (
          <Primitive.Item
            key={option.value}
            asChild
            value={optionKey(option.value)}
            disabled={option.disabled}
          >
            <Tile selected={chosen} className="items-start shadow-none">
              <span
                className={cn(
                  "mt-0.5 size-5 shrink-0 rounded-full border border-fg-subtle bg-surface-elevated",
                  chosen && "border-[0.375rem] border-primary",
                )}
              />
              <span className="min-w-0 flex-1">
                <span className="block font-semibold">{option.label}</span>
                {option.hint && <span className="block text-caption text-fg-muted">{option.hint}</span>}
              </span>
              {option.icon && <option.icon className="mt-0.5 text-fg-muted" />}
            </Tile>
          </Primitive.Item>
        );
      })}
    </Group>
  );
}
