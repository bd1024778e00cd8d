import { X } from "lucide-react";
import { useState } from "react";
import { removeAt, replaceAt } from "@/domain/lists";
import { freeSlug } from "@/domain/slugs";
import type { TaxRate } from "@/domain/tax";
import { useT } from "@/i18n";
import { PercentInput } from "@/parts/amount-inputs";
import { AddButton, Banner, Field, FormRow, FormSection, IconButton, Input, Select, SwitchRow } from "@/ui";
import type { VatRates } from "./vat-rates";

interface RateRowProps {
  rate: TaxRate;
  isSplit: boolean;
  onChange(changes: Partial<TaxRate>): void;
  onRemove: (() => void) | undefined;
}

function RateRow({ rate, isSplit, onChange, onRemove }: RateRowProps) {
  const t = useT("tessaron.identity.vat");
  return (
    <div className="flex flex-wrap items-end gap-2">
      <Field label={t("name")} className="flex-1 basis-40">
        <Input value={rate.name} onValueChange={(name) => onChange({ name })} />
      </Field>
      <Field label={isSplit ? t("on_premises") : t("rate")} className="w-32">
        <PercentInput value={rate.bp} onChange={(bp) => onChange({ bp: bp ?? 0 })} />
      </Field>
      {isSplit && (
        <Field label={t("off_premises")} className="w-32">
          <PercentInput
            placeholder={String(rate.bp / 100)}
            value={rate.toGoBp}
            onChange={(toGoBp) => onChange({ toGoBp })}
          />
        </Field>
      )}
      <IconButton icon={X} label={t("remove")} disabled={!onRemove} onClick={onRemove} />
    </div>
  );
}

interface VatTabProps {
  vat: VatRates;
  /** The headline rate of the back office, while there is one. */
  servedBp: number | undefined;
  onChange(vat: VatRates): void;
}

export function VatTab({ vat, servedBp, onChange }: VatTabProps) {
  const t = useT("tessaron.identity.vat");
  const { rates, defaultId } = vat;
  const [splitWanted, setSplitWanted] = useState(false);
  const isSplit = splitWanted || rates.some(({ toGoBp }) => toGoBp !== undefined);
  const setRates = (changed: TaxRate[]) => onChange({ ...vat, rates: changed });

  function edit(index: number, rate: TaxRate) {
    // The column stays while its last value is being retyped.
    setSplitWanted(isSplit);
    setRates(replaceAt(rates, index, rate));
  }

  function setSplit(on: boolean) {
    setSplitWanted(on);
    if (!on) setRates(rates.map((rate) => ({ ...rate, toGoBp: undefined })));
  }

  function add() {
    const taken = rates.map(({ id }) => id);
    setRates([...rates, { id: freeSlug("rate", "rate", taken), name: "", bp: 0 }]);
  }

  const isServedListed = rates.some(({ bp }) => bp === servedBp);
  return (
    <>
      {servedBp !== undefined && (
        <Banner tone={isServedListed ? "neutral" : "warn"}>
          {t("served", { percent: servedBp / 100 })} {!isServedListed && t("served_unlisted")}
        </Banner>
      )}
      <FormSection title={t("title")} description={t("title_hint")}>
        {rates.map((rate, index) => (
          <RateRow
            key={rate.id}
            rate={rate}
            isSplit={isSplit}
            onChange={(changes) => edit(index, { ...rate, ...changes })}
            onRemove={rates.length > 1 ? () => setRates(removeAt(rates, index)) : undefined}
          />
        ))}
        <div>
          <AddButton onClick={add}>{t("add")}</AddButton>
        </div>
      </FormSection>
      <FormSection>
        <FormRow label={t("default")} hint={t("default_hint")}>
          <Select
            className="w-64"
            options={rates.map(({ id, name, bp }) => ({ value: id, label: `${name || id} · ${bp / 100}%` }))}
            value={defaultId}
            onChange={(id) => onChange({ rates, defaultId: id })}
          />
        </FormRow>
        <SwitchRow label={t("split")} hint={t("split_hint")} checked={isSplit} onChange={setSplit} />
      </FormSection>
    </>
  );
}
