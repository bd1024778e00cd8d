import { useState } from "react";
import { useLocalized } from "@/domain/catalog/languages";
import {
  defaultSelection,
  isChosen,
  isIncluded,
  lacksChoice,
  modifiersOf,
  type Selection,
  selectionOf,
  toggleOption,
} from "@/domain/catalog/options";
import type { CatalogItem, ExtrasGroup, ExtrasOption } from "@/domain/catalog/types";
import { useMoney, useSignedMoney } from "@/domain/money";
import { listedOptionDelta } from "@/domain/pricing/price-lists";
import { useT } from "@/i18n";
import type { OrderItemView } from "@/native/bindings.gen";
import { ask, Badge, Button, Checkbox, cn, Modal, Tile, TONE_SURFACE } from "@/ui";
import type { Sale } from "../use-sale";
import type { LineOptions } from "./lines";
import { NoteField } from "./note";

interface OptionsQuestion {
  sale: Sale;
  item: CatalogItem;
  name: string;
  priceMinor: number;
  /** The line whose options are being changed. */
  line?: OrderItemView;
}

export function askOptions(question: OptionsQuestion): Promise<LineOptions | undefined> {
  return ask<LineOptions>((answer) => <OptionsDialog {...question} answer={answer} />);
}

function OptionsDialog({
  sale,
  item,
  name,
  priceMinor,
  line,
  answer,
}: OptionsQuestion & { answer(options?: LineOptions): void }) {
  const t = useT();
  const money = useMoney();
  const [selection, setSelection] = useState(() =>
    line ? selectionOf(item, line.modifiers) : defaultSelection(item),
  );
  const [note, setNote] = useState(line?.note ?? "");
  const [toGo, setToGo] = useState(line?.toGo ?? false);

  const groups = item.modifications ?? [];
  const modifiers = modifiersOf(item, selection, sale.priceList);
  const totalMinor = modifiers.reduce((sum, modifier) => sum + modifier.priceDeltaMinor, priceMinor);

  return (
    <Modal
      size="xl"
      title={name}
      onClose={() => answer()}
      onSubmit={() => answer({ modifiers, note: note.trim(), toGo })}
      footer={
        <>
          {sale.order?.orderType === "dine_in" && (
            <Checkbox
              className="order-last me-auto sm:order-none"
              label={t("tessaron.order.pack_to_go")}
              checked={toGo}
              onChange={setToGo}
            />
          )}
          <Button
            type="submit"
            size="xl"
            className="min-w-56"
            disabled={groups.some((group) => lacksChoice(selection, group))}
          >
            {t(line ? "common.save" : "tessaron.order.add_to_order")}
            {totalMinor !== priceMinor && <span className="tabular-nums">· {money(totalMinor)}</span>}
          </Button>
        </>
      }
    >
      {groups.map((group) => (
        <OptionGroup
          key={group.slug}
          group={group}
          selection={selection}
          deltaOf={(option) => listedOptionDelta(sale.priceList, item.id, option.priceDeltaMinor ?? 0)}
          onToggle={(option) => setSelection(toggleOption(selection, group, option.slug))}
        />
      ))}
      <NoteField value={note} onChange={setNote} brief />
    </Modal>
  );
}

interface OptionGroupProps {
  group: ExtrasGroup;
  selection: Selection;
  deltaOf(option: ExtrasOption): number;
  onToggle(option: ExtrasOption): void;
}

function OptionGroup({ group, selection, deltaOf, onToggle }: OptionGroupProps) {
  const t = useT("tessaron.order");
  const signed = useSignedMoney();
  const localized = useLocalized();

  function tile(option: ExtrasOption) {
    const chosen = isChosen(selection, group, option.slug);
    const included = isIncluded(group, option.slug);
    const held = included && !chosen;
    const deltaMinor = included && chosen ? 0 : deltaOf(option);
    return (
      <Tile
        key={option.slug}
        selected={chosen}
        className={cn(
          "min-h-13 flex-wrap content-center items-center justify-between gap-x-2 gap-y-0 py-1 font-semibold",
          held && `${TONE_SURFACE.danger} hover:bg-status-danger-surface`,
        )}
        onClick={() => onToggle(option)}
      >
        <span className="min-w-0 leading-tight">
          {held && `${t("no_prefix")} `}
          {localized(option.label) || option.slug}
        </span>
        {deltaMinor !== 0 && (
          <span className="shrink-0 whitespace-nowrap text-caption text-fg-muted tabular-nums">
            {signed(deltaMinor)}
          </span>
        )}
      </Tile>
    );
  }

  return (
    <fieldset className="min-w-0">
      <legend className="mb-1.5 flex h-6 items-center gap-2 text-caption">
        <span className="font-semibold">{localized(group.label)}</span>
        <span className="text-fg-muted">{t(group.type === "choose-one" ? "choose_one" : "choose_any")}</span>
        {group.required && (
          <Badge tone={lacksChoice(selection, group) ? "warn" : "neutral"}>{t("required")}</Badge>
        )}
      </legend>
      <div className="grid grid-cols-[repeat(auto-fill,minmax(11rem,1fr))] gap-2 narrow:grid-cols-2">
        {group.options.map(tile)}
      </div>
    </fieldset>
  );
}
