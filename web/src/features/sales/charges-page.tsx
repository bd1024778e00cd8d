import { Percent } from "lucide-react";
import { fieldOf, toggleOf } from "@/domain/binding";
import { channelName } from "@/domain/labels";
import { patchAt } from "@/domain/lists";
import { CHARGE_BASES, CHARGE_CHANNELS, type Charge, charges } from "@/domain/pricing/charges";
import { useSettingsDraft } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { MoneyInput, PercentInput } from "@/parts/amount-inputs";
import {
  AddButton,
  Checkbox,
  Checkboxes,
  EmptyState,
  Field,
  FormRow,
  Input,
  List,
  optionsOf,
  Segmented,
  Select,
} from "@/ui";
import { chargeProblems } from "./problems";
import { RowActions } from "./row-actions";

const SETTINGS = { rows: charges };
const KINDS = ["charge", "discount"] as const;

function newRow(kind: Charge["kind"]): Charge {
  return {
    id: crypto.randomUUID(),
    label: "",
    kind,
    basis: "percent",
    channels: ["dine_in"],
    appliesToFixedCharges: true,
    removalRequiresApproval: true,
  };
}

function ChargeCard({
  rows,
  index,
  onChange,
}: {
  rows: Charge[];
  index: number;
  onChange(rows: Charge[]): void;
}) {
  const t = useT("tessaron.charges");
  const charge = rows[index] as Charge;
  const { kind, basis } = charge;
  const edit = (changes: Partial<Charge>) => onChange(patchAt(rows, index, changes));

  return (
    <List>
      <div className="flex flex-wrap items-end gap-3">
        <Field label={t("label")} className="flex-1 basis-48">
          <Input
            placeholder={t(`label_example_${kind}`)}
            value={charge.label}
            onValueChange={(label) => edit({ label })}
          />
        </Field>
        <Segmented
          aria-label={t("kind")}
          options={KINDS.map((value) => ({ value, label: t(`kind_${value}`) }))}
          {...fieldOf(charge, edit, "kind")}
        />
        <RowActions rows={rows} index={index} onChange={onChange} />
      </div>
      <FormRow label={t("value")}>
        <Select
          aria-label={t("basis")}
          className="w-60"
          options={CHARGE_BASES.map((value) => ({ value, label: t(`basis_${value}`) }))}
          {...fieldOf(charge, edit, "basis")}
        />
        {basis === "percent" ? (
          <PercentInput className="w-32 shrink-0" {...fieldOf(charge, edit, "percentBp")} />
        ) : (
          <MoneyInput className="w-32 shrink-0" {...fieldOf(charge, edit, "amountMinor")} />
        )}
      </FormRow>
      <FormRow label={t("channels")}>
        <Checkboxes
          className="flex flex-wrap gap-x-5"
          options={optionsOf(CHARGE_CHANNELS, channelName)}
          {...fieldOf(charge, edit, "channels")}
        />
      </FormRow>
      {kind === "charge" && (
        <div className="flex flex-wrap gap-x-8 py-1!">
          <Checkbox
            label={t("removal_needs_manager")}
            {...toggleOf(charge, edit, "removalRequiresApproval")}
          />
          {basis === "percent" && (
            <Checkbox label={t("applies_to_fixed")} {...toggleOf(charge, edit, "appliesToFixedCharges")} />
          )}
        </div>
      )}
    </List>
  );
}

export function ChargesPage() {
  const t = useT("tessaron.charges");
  const { draft, patch } = useSettingsDraft(SETTINGS, { problems: ({ rows }) => chargeProblems(rows) });
  const { rows } = draft;
  const addButtons = KINDS.map((kind) => (
    <AddButton key={kind} onClick={() => patch({ rows: [...rows, newRow(kind)] })}>
      {t(`add_${kind}`)}
    </AddButton>
  ));
  if (rows.length === 0)
    return <EmptyState icon={Percent} title={t("empty")} description={t("intro")} action={addButtons} />;

  return (
    <>
      <p className="text-caption text-fg-muted">{t("intro")}</p>
      {rows.map(({ id }, index) => (
        <ChargeCard key={id} rows={rows} index={index} onChange={(changed) => patch({ rows: changed })} />
      ))}
      <div className="flex flex-wrap gap-2">{addButtons}</div>
    </>
  );
}
