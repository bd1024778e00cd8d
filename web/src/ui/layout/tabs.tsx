import { Tabs as Primitive } from "radix-ui";
import { type ReactNode, useEffect, useRef } from "react";
import { cn } from "../cn";
import { type ChoiceProps, choiceBinding, type Option, optionKey } from "../controls/option";
import { Badge } from "../display/badge";

interface TabsProps<Value extends string> extends Omit<ChoiceProps<Value>, "options" | "disabled"> {
  tabs: readonly (Option<Value> & { count?: number })[];
  /** The panel of the chosen tab. */
  children?: ReactNode;
}

export function Tabs<Value extends string>({
  tabs,
  value,
  onChange,
  className,
  children,
  ...list
}: TabsProps<Value>) {
  const binding = choiceBinding({ value, onChange, options: tabs });
  const listRef = useRef<HTMLDivElement>(null);
  const shownValue = useRef(binding.value);
  // On a narrow screen the row scrolls, and a tab just chosen should not stay half out of sight.
  useEffect(() => {
    if (shownValue.current === binding.value) return;
    shownValue.current = binding.value;
    const chosen = listRef.current?.querySelector<HTMLElement>("[data-state=active]");
    chosen?.scrollIntoView({ block: "nearest", inline: "nearest" });
  }, [binding.value]);
  return (
    <Primitive.Root className={cn("flex min-w-0 flex-col gap-4", className)} {...binding}>
      <Primitive.List
        ref={listRef}
        className="scroll-row flex shrink-0 gap-1 shadow-[inset_0_-1px_var(--color-border)]"
        {...list}
      >
        {tabs.map((tab) => (
          <Primitive.Trigger
            key={tab.value}
            data-slot="tabs-trigger"
            value={optionKey(tab.value)}
            disabled={tab.disabled}
            className={cn(
              "flex h-11 shrink-0 items-center gap-2 border-transparent border-b-2 px-3 font-semibold text-fg-muted",
              "rounded-t-lg outline-none hover:text-fg focus-visible:bg-fg/7 disabled:opacity-45 data-[state=active]:border-primary data-[state=active]:text-fg",
            )}
          >
            {tab.icon && <tab.icon />}
            {tab.label}
            {tab.count !== undefined && (
              <Badge tone={tab.value === value ? "primary" : "neutral"}>{tab.count}</Badge>
            )}
          </Primitive.Trigger>
        ))}
      </Primitive.List>
      {children && (
        <Primitive.Content
          value={binding.value}
          tabIndex={-1}
          className="flex min-h-0 flex-1 flex-col gap-5 outline-none"
        >
          {children}
        </Primitive.Content>
      )}
    </Primitive.Root>
  );
}
