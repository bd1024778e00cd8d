import { ChevronsUpDown } from "lucide-react";
import { useState } from "react";
import { useT } from "@/i18n";
import { cn } from "../cn";
import { Popover } from "../overlays/popover";
import { useFieldControl } from "./field";
import type { ChoiceProps } from "./option";
import { SearchList } from "./search-list";
import { CHOICE_BOX, CHOICE_TEXT, OptionContent } from "./select";

const MOST_SHOWN = 100;

function Choices<Value extends string | number>({ value, options, onChange }: ChoiceProps<Value>) {
  const t = useT();
  const [query, setQuery] = useState("");
  const wanted = query.trim().toLowerCase();
  const found = options.filter(
    (option) => !option.disabled && `${option.label} ${option.hint ?? ""}`.toLowerCase().includes(wanted),
  );
  const hidden = found.length - MOST_SHOWN;

  return (
    <SearchList
      query={query}
      onQueryChange={setQuery}
      items={found.slice(0, MOST_SHOWN)}
      itemKey={(option) => option.value}
      renderItem={(option) => <OptionContent option={option} chosen={option.value === value} />}
      onPick={(option) => onChange(option.value)}
      note={
        found.length === 0
          ? t("common.no_matches")
          : hidden > 0 && t("common.more_matches", { count: hidden })
      }
    />
  );
}

/** One of a long list (countries, time zones, products), found by typing. */
export function Combobox<Value extends string | number>(
  props: ChoiceProps<Value> & { placeholder?: string },
) {
  const t = useT();
  const [open, setOpen] = useState(false);
  const chosen = props.options.find((option) => option.value === props.value);

  const trigger = (
    <button
      type="button"
      data-slot="select-trigger"
      data-placeholder={chosen ? undefined : ""}
      aria-label={props["aria-label"]}
      disabled={props.disabled}
      className={cn(CHOICE_BOX, props.className)}
      {...useFieldControl(props)}
    >
      <span className={CHOICE_TEXT}>{chosen?.label ?? props.placeholder ?? t("common.choose")}</span>
      <ChevronsUpDown className="shrink-0 text-fg-muted" />
    </button>
  );
  return (
    <Popover
      open={open}
      onOpenChange={setOpen}
      trigger={trigger}
      className="flex max-h-[min(24rem,var(--radix-popper-available-height))] w-(--radix-popper-anchor-width) min-w-72 flex-col p-1.5"
    >
      <Choices
        {...props}
        onChange={(value) => {
          setOpen(false);
          props.onChange(value);
        }}
      />
    </Popover>
  );
}
