// What a brand sells, and in which units. Every change is saved as it is made.

import { useState } from "react";
import { allItems, sectionsOfBrand } from "@/domain/catalog/document";
import {
  CATALOG_FIELDS,
  type CatalogField,
  type CatalogShape,
  FIELD_GROUPS,
  fieldsInUse,
  ITEM_NOUNS,
  presetOf,
  SHAPE_PRESETS,
  type ShapePreset,
  saveShape,
  useShape,
} from "@/domain/catalog/shape";
import { withTick } from "@/domain/lists";
import { unitSymbol } from "@/domain/measures";
import { chosenUnits, UNIT_GROUPS, UNITS, useOfferedUnits } from "@/domain/offered-measures";
import { useInstantSetting } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Checkbox, Field, FormRow, FormSection, Segmented, toast } from "@/ui";
import { useEditor } from "../editor-context";

const PRESETS = Object.keys(SHAPE_PRESETS) as ShapePreset[];

interface FieldGroupProps {
  name: string;
  members: readonly CatalogField[];
  offered: readonly CatalogField[];
  onChange(fields: CatalogField[]): void;
}

function FieldGroup({ name, members, offered, onChange }: FieldGroupProps) {
  const t = useT("tessaron.catalog");
  const ticked = members.filter((field) => offered.includes(field)).length;
  const set = (fields: readonly CatalogField[], on: boolean) =>
    onChange(CATALOG_FIELDS.filter((field) => (fields.includes(field) ? on : offered.includes(field))));
  return (
    <div>
      <Checkbox
        className="font-semibold"
        label={t(`group_${name}`)}
        checked={ticked === members.length || (ticked > 0 && "indeterminate")}
        onChange={(on) => set(members, on)}
      />
      {members.map((field) => (
        <Checkbox
          key={field}
          className="ps-4 text-caption"
          label={t(`field_${field}`)}
          checked={offered.includes(field)}
          onChange={(on) => set([field], on)}
        />
      ))}
    </div>
  );
}

export function ShapeSection({ brand }: { brand: string }) {
  const t = useT("tessaron.catalog");
  const { document } = useEditor();
  const stored = useShape(brand);
  const [pending, setPending] = useState<CatalogShape>();
  const shape = pending ?? stored;
  const used = fieldsInUse(allItems(sectionsOfBrand(document, brand)));
  const stillShown = used
    .filter((field) => !shape.fields.includes(field))
    .map((field) => t(`field_${field}`));

  async function save(changed: CatalogShape) {
    setPending(changed);
    await saveShape(brand, changed).catch(() => toast.error(t("shape_save_failed")));
    setPending((latest) => (latest === changed ? undefined : latest));
  }

  return (
    <FormSection title={t("shape_title")} description={t("shape_hint")}>
      <div>
        <Segmented
          aria-label={t("shape_title")}
          className="w-full"
          options={PRESETS.map((value) => ({ value, label: t(`preset_${value}`) }))}
          value={presetOf(shape)}
          onChange={(preset) => save(SHAPE_PRESETS[preset])}
        />
      </div>
      <FormRow label={t("noun_question")}>
        <Segmented
          options={ITEM_NOUNS.map((value) => ({ value, label: t(`label_${value}`) }))}
          value={shape.noun}
          onChange={(noun) => save({ ...shape, noun })}
        />
      </FormRow>
      <Field
        label={t("fields_question")}
        hint={
          stillShown.length > 0 ? t("fields_still_used", { fields: stillShown.join(", ") }) : t("fields_hint")
        }
      >
        <div className="grid gap-x-4 @xs:grid-cols-2 @2xl:grid-cols-4">
          {Object.entries(FIELD_GROUPS).map(([name, members]) => (
            <FieldGroup
              key={name}
              name={name}
              members={members}
              offered={shape.fields}
              onChange={(fields) => save({ ...shape, fields })}
            />
          ))}
        </div>
      </Field>
    </FormSection>
  );
}

export function MeasuresSection() {
  const t = useT("tessaron.catalog");
  const usual = useOfferedUnits();
  const [offered = usual, setOffered] = useInstantSetting(chosenUnits, t("measures_save_failed"));
  return (
    <FormSection title={t("measures_title")} description={t("measures_hint")}>
      {Object.entries(UNIT_GROUPS).map(([group, units]) => (
        <div key={group} className="flex flex-wrap items-center gap-x-5 py-1!">
          <span className="w-20 font-semibold text-caption">{t(`sold_by_group_${group}`)}</span>
          {units.map((unit) => (
            <Checkbox
              key={unit}
              className="gap-2"
              label={unitSymbol(unit)}
              checked={offered.includes(unit)}
              onChange={(on) => setOffered(withTick(UNITS, offered, unit, on))}
            />
          ))}
        </div>
      ))}
    </FormSection>
  );
}
