import { Plus, X } from "lucide-react";
import { useLocalized } from "@/domain/catalog/languages";
import type { ExtrasGroup, ExtrasOption } from "@/domain/catalog/types";
import { languageName } from "@/domain/language-name";
import { moveBy, patchAt, replaceAt } from "@/domain/lists";
import type { LocalizedText } from "@/domain/localized";
import { useMoneyFormat } from "@/domain/money";
import { parseMoney } from "@/domain/money-format";
import { useT } from "@/i18n";
import { textLimits } from "@/native/bindings.gen";
import { RowActions } from "@/parts/row-actions";
import { AddButton, Button, Card, Checkbox, Disclosure, IconButton, MoveButtons, Segmented } from "@/ui";
import { ComponentsEditor, useSeesStock } from "../item/components-editor";
import { amountText } from "../item/item-form";
import { useEditedLanguages } from "../languages";
import { TranslationInput } from "../translation-input";
import { newGroup, withDefault, withNewOption, withoutOption, withType } from "./group-edits";
import { RequiredNumber } from "./required-number";

interface NameBoxesProps {
  label: string;
  text: LocalizedText;
  autoFocus?: boolean;
  onChange(text: LocalizedText): void;
}

/** A name in the base language, and under it in each other. An option's name goes with every line that has it. */
function NameBoxes({ label, autoFocus, ...box }: NameBoxesProps) {
  const { base, extras } = useEditedLanguages();
  return (
    <div className="flex min-w-0 flex-1 basis-full flex-col gap-1 @lg:basis-0">
      <TranslationInput
        {...box}
        limit={textLimits.commandText}
        tag={base}
        autoFocus={autoFocus}
        aria-label={label}
        placeholder={label}
      />
      {extras.map((tag) => (
        <TranslationInput
          {...box}
          limit={textLimits.commandText}
          key={tag}
          tag={tag}
          aria-label={`${label} (${languageName(tag)})`}
          placeholder={languageName(tag)}
        />
      ))}
    </div>
  );
}

interface GroupProps {
  group: ExtrasGroup;
  /** The stock unit of the product that the group belongs to. */
  ownUnit: string | undefined;
  onChange(group: ExtrasGroup): void;
}

function OptionRow({ group, option, ownUnit, onChange }: GroupProps & { option: ExtrasOption }) {
  const t = useT("tessaron.catalog");
  const { digits } = useMoneyFormat();
  const seesStock = useSeesStock();
  const name = useLocalized()(option.label);
  const index = group.options.indexOf(option);
  const components = option.stockComponents?.length ?? 0;
  const tickLabel = group.type === "choose-one" ? "extras_aria_house_pick" : "extras_aria_comes_with";
  const patch = (changes: Partial<ExtrasOption>) =>
    onChange({ ...group, options: patchAt(group.options, index, changes) });

  return (
    <div>
      <div className="flex flex-wrap items-start gap-1 @lg:gap-x-2">
        <NameBoxes
          label={t("extras_col_option")}
          autoFocus={!name}
          text={option.label}
          onChange={(label) => patch({ label })}
        />
        <RequiredNumber
          aria-label={t("extras_col_price")}
          className="w-18 text-end tabular-nums @lg:w-22"
          text={amountText(option.priceDeltaMinor ?? 0)}
          parse={(typed) => parseMoney(typed, digits)}
          onChange={(priceDeltaMinor) => patch({ priceDeltaMinor })}
        />
        <div className="grid h-11 flex-1 place-items-center @lg:w-22 @lg:flex-none">
          <Checkbox
            aria-label={t(tickLabel, { name: name || t("extras_this_option") })}
            checked={group.defaults?.includes(option.slug) ?? false}
            onChange={(on) => onChange(withDefault(group, option.slug, on))}
          />
        </div>
        <div className="flex">
          <MoveButtons
            index={index}
            count={group.options.length}
            upLabel={t("extras_move_option_up")}
            downLabel={t("extras_move_option_down")}
            onMove={(step) => onChange({ ...group, options: moveBy(group.options, index, step) })}
          />
          <IconButton
            icon={X}
            label={t("extras_remove_option")}
            onClick={() => onChange(withoutOption(group, option.slug))}
          />
        </div>
      </div>
      {seesStock && (
        <Disclosure
          className="ps-3 text-caption"
          label={
            components > 0 ? t("extras_stock_toggle_count", { n: components }) : t("extras_stock_toggle")
          }
        >
          <ComponentsEditor
            hint={t("extras_stock_hint")}
            ownUnit={ownUnit}
            components={option.stockComponents}
            onChange={(stockComponents) => patch({ stockComponents })}
          />
        </Disclosure>
      )}
    </div>
  );
}

function Options(props: GroupProps) {
  const t = useT("tessaron.catalog");
  const { currency } = useMoneyFormat();
  const { group, onChange } = props;
  const chooseOne = group.type === "choose-one";
  return (
    <div className="flex flex-col gap-2 border-t pt-3">
      {group.options.length > 0 && (
        <div className="eyebrow flex gap-2 whitespace-nowrap @lg:pe-35">
          <span className="flex-1 @max-lg:hidden">{t("extras_col_option")}</span>
          <span className="flex @max-lg:after:ps-2 @max-lg:after:content-['·'] @lg:w-22 @lg:justify-end">
            {t("extras_col_price")}
          </span>
          <span className="flex justify-center @lg:w-22">
            {chooseOne ? t("extras_col_house_pick") : t("extras_col_comes_with")}
          </span>
        </div>
      )}
      {group.options.map((option) => (
        <OptionRow key={option.slug} {...props} option={option} />
      ))}
      <Button
        variant="secondary"
        size="sm"
        icon={Plus}
        className="self-start"
        onClick={() => onChange(withNewOption(group))}
      >
        {t("extras_add_option")}
      </Button>
      <p className="text-caption text-fg-muted">
        {t("extras_hint_price", { currency })}{" "}
        {chooseOne ? t("extras_hint_choose_one") : t("extras_hint_choose_any")}
      </p>
    </div>
  );
}

interface GroupsEditorProps {
  groups: ExtrasGroup[];
  ownUnit?: string;
  onChange(groups: ExtrasGroup[]): void;
}

/** Edits an item's own groups of options, or the venue's shared ones. */
export function GroupsEditor({ groups, ownUnit, onChange }: GroupsEditorProps) {
  const t = useT("tessaron.catalog");
  const { base } = useEditedLanguages();
  const types = [
    { value: "choose-any", label: t("extras_choose_any") },
    { value: "choose-one", label: t("extras_choose_one") },
  ] as const;

  function renderGroup(group: ExtrasGroup, index: number) {
    const replace = (changed: ExtrasGroup) => onChange(replaceAt(groups, index, changed));
    return (
      <Card key={group.slug} className="gap-2">
        <div className="flex flex-wrap items-start justify-between gap-2">
          <NameBoxes
            label={t("extras_group_name")}
            text={group.label}
            onChange={(label) => replace({ ...group, label })}
          />
          <Segmented
            aria-label={t("extras_type")}
            options={types}
            value={group.type}
            onChange={(type) => replace(withType(group, type))}
          />
          <RowActions
            rows={groups}
            index={index}
            onChange={onChange}
            labels={{
              up: t("extras_move_group_up"),
              down: t("extras_move_group_down"),
              remove: t("extras_remove_group"),
            }}
          />
        </div>
        <Checkbox
          className="text-caption"
          label={t("extras_required")}
          checked={group.required ?? false}
          onChange={(required) => replace({ ...group, required: required || undefined })}
        />
        <Options group={group} ownUnit={ownUnit} onChange={replace} />
      </Card>
    );
  }

  return (
    <div className="@container flex flex-col gap-3">
      {groups.length === 0 && <p className="text-caption text-fg-muted">{t("extras_empty")}</p>}
      {groups.map(renderGroup)}
      <AddButton
        className="self-start"
        onClick={() => onChange([...groups, newGroup(groups, { [base]: t("extras_default_label") })])}
      >
        {t("extras_add_group")}
      </AddButton>
    </div>
  );
}
