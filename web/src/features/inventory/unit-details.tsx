import { useState } from "react";
import { fieldOf } from "@/domain/binding";
import { rejectionDetail } from "@/domain/failures";
import { unitSymbol } from "@/domain/measures";
import { useOfferedUnits } from "@/domain/offered-measures";
import { useSetting } from "@/domain/settings";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import { type Rejection, type StockUnitView, textLimits } from "@/native/bindings.gen";
import { Field, FormGrid, Input, Modal, optionsOf, Select } from "@/ui";
import { type DetailsForm, detailsChange, detailsFormOf } from "./details";
import { locationList, locationsOn } from "./settings";

const NONE = "";

type RefusedField = "name" | "packCode" | "par";

/** The field that a refusal of the engine is about, by its words; the rest are told as notices. */
const REFUSED_FIELDS: [RegExp, RefusedField][] = [
  [/code/u, "packCode"],
  [/order up to/u, "par"],
  [/needs a name/u, "name"],
];

export function DetailsDialog({ unit, onClose }: { unit: StockUnitView; onClose(): void }) {
  const t = useT("tessaron.inventory");
  const locations = useSetting(locationsOn);
  const places = useSetting(locationList);
  const measures = useOfferedUnits();
  const [form, setForm] = useState<DetailsForm>(() => detailsFormOf(unit));
  const [refused, setRefused] = useState<{ field: RefusedField; message: string }>();
  const outcome = detailsChange(unit, form, locations);
  const problem = "problem" in outcome ? outcome.problem : undefined;
  const change = "change" in outcome ? outcome.change : {};
  const patch = (values: Partial<DetailsForm>) => {
    setForm({ ...form, ...values });
    setRefused(undefined);
  };
  const refusal = (field: RefusedField) => refused?.field === field && refused.message;
  const ready = !problem && Object.keys(change).length > 0;

  async function save() {
    const showing = {
      onRefused(rejection: Rejection) {
        // The engine's English tells the field; the screen says it in its own language.
        const field = REFUSED_FIELDS.find(([words]) => words.test(rejection.message))?.[1];
        if (field) setRefused({ field, message: rejectionDetail(rejection) ?? rejection.message });
        return field !== undefined;
      },
    };
    if (await submitWithApproval("inventory.update_unit", { stockUnitId: unit.id, ...change }, "", showing))
      onClose();
  }

  const offered = [...new Set([...measures, ...(unit.unit ? [unit.unit] : [])])];
  const placeOptions = [...new Set([...places, ...(unit.location ? [unit.location] : [])])];
  return (
    <Modal title={t("edit_details_title")} onClose={onClose} act={{ label: t("save"), ready, run: save }}>
      {unit.catalogItemId === null && (
        <Field label={t("name")} error={(problem === "name" && t("name_needed")) || refusal("name")}>
          <Input limit={textLimits.commandText} value={form.name} onValueChange={(name) => patch({ name })} />
        </Field>
      )}
      <FormGrid>
        <Field label={t("measure")}>
          <Select
            {...fieldOf(form, patch, "unit")}
            options={[{ value: NONE, label: t("no_measure") }, ...optionsOf(offered, unitSymbol)]}
          />
        </Field>
        {locations && (
          <Field label={t("location")}>
            {placeOptions.length > 0 ? (
              <Select
                {...fieldOf(form, patch, "location")}
                options={[{ value: NONE, label: t("not_placed") }, ...optionsOf(placeOptions, String)]}
              />
            ) : (
              <Input limit={32} value={form.location} onValueChange={(location) => patch({ location })} />
            )}
          </Field>
        )}
        <Field
          label={t("pack_size")}
          hint={t("pack_size_hint")}
          error={problem === "pack" && t("pack_size_bad")}
        >
          <Input
            inputMode="decimal"
            value={form.pack}
            onValueChange={(pack) => patch({ pack })}
            suffix={unitSymbol(form.unit || null)}
          />
        </Field>
        <Field label={t("pack_code")} error={refusal("packCode")}>
          <Input limit={32} value={form.packCode} onValueChange={(packCode) => patch({ packCode })} />
        </Field>
        <Field label={t("reorder_at")} error={problem === "reorder" && t("level_bad")}>
          <Input inputMode="decimal" value={form.reorder} onValueChange={(reorder) => patch({ reorder })} />
        </Field>
        <Field
          label={t("order_up_to")}
          error={
            (problem === "par" && t("level_bad")) ||
            (problem === "par_below_reorder" && t("par_below_reorder"))
          }
        >
          <Input inputMode="decimal" value={form.par} onValueChange={(par) => patch({ par })} />
        </Field>
      </FormGrid>
    </Modal>
  );
}
