import { useState } from "react";
import { countryOptions } from "@/domain/countries";
import { countriesWithIdRule, type HolderKind, nationalIdRule } from "@/domain/identity/national-ids";
import { scansIdentityDocuments } from "@/domain/identity/use-identity-scan";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useLanguage, useT } from "@/i18n";
import { Combobox, Field, FormGrid, FormRow, FormSection, Input, Segmented, Select, SwitchRow } from "@/ui";
import { wholeMatcher } from "../id-check";
import { customerOptions, ID_CHECKS, type IdShape, KINDS } from "../options";
import { useOption } from "./use-option";

export function IdsTab() {
  const t = useT("tessaron.customers.settings");
  const [check, setCheck] = useOption(customerOptions.idCheck);
  const [scans, setScans] = useOption(scansIdentityDocuments);
  const [shapes, setShapes] = useOption(customerOptions.idShapes);

  return (
    <>
      <FormSection>
        <FormRow label={t("id_check")} hint={t("id_check_hint")}>
          <Segmented
            options={ID_CHECKS.map((mode) => ({ value: mode, label: t(`id_check_${mode}`) }))}
            value={check}
            onChange={setCheck}
          />
        </FormRow>
        <SwitchRow label={t("scan_ids")} hint={t("scan_ids_hint")} checked={scans} onChange={setScans} />
      </FormSection>
      <FormSection title={t("shapes")} description={t("shapes_hint")}>
        {KINDS.map((kind) => (
          <ShapeEditor
            key={kind}
            kind={kind}
            shape={shapes[kind]}
            onChange={(shape) => setShapes({ ...shapes, [kind]: shape })}
          />
        ))}
      </FormSection>
    </>
  );
}

const SOURCES = ["home", "country", "custom", "none"] as const;

interface ShapeProps {
  shape: IdShape;
  onChange(shape: IdShape): void;
}

function ShapeEditor({ kind, shape, onChange }: ShapeProps & { kind: HolderKind }) {
  const t = useT("tessaron.customers.settings");
  const language = useLanguage();
  const home = useSetting(venue.country);
  const country = shape.by === "country" ? shape.country : undefined;
  // Another country or a pattern is only stored once there is one.
  const [source, setSource] = useState<(typeof SOURCES)[number]>(
    shape.by === "country" && !country ? "home" : shape.by,
  );

  function chooseSource(chosen: typeof source) {
    setSource(chosen);
    if (chosen === "home") onChange({ by: "country" });
    if (chosen === "none") onChange({ by: "none" });
  }

  return (
    <div className="flex flex-col gap-3">
      <FormRow
        label={t(`shape_${kind}`)}
        hint={source === "home" && (nationalIdRule(home, kind)?.hint ?? t("shape_unknown"))}
      >
        <Select
          className="w-60"
          options={SOURCES.map((value) => ({ value, label: t(`shape_by_${value}`) }))}
          value={source}
          onChange={chooseSource}
        />
      </FormRow>
      {source === "country" && (
        <FormRow label={t("shape_country")} hint={country && nationalIdRule(country, kind)?.hint}>
          <Combobox
            className="w-60"
            options={countryOptions(language, countriesWithIdRule(kind))}
            value={country}
            onChange={(chosen) => onChange({ by: "country", country: chosen })}
          />
        </FormRow>
      )}
      {source === "custom" && <PatternFields shape={shape} onChange={onChange} />}
    </div>
  );
}

function PatternFields({ shape, onChange }: ShapeProps) {
  const t = useT("tessaron.customers.settings");
  const stored = shape.by === "custom" ? shape : undefined;
  const [pattern, setPattern] = useState(stored?.pattern ?? "");
  const [hint, setHint] = useState(stored?.hint ?? "");
  const isValid = wholeMatcher(pattern) !== undefined;

  function save() {
    if (pattern.trim() && isValid)
      onChange({ by: "custom", pattern: pattern.trim(), hint: hint.trim() || undefined });
  }

  return (
    <FormGrid>
      <Field label={t("shape_pattern")} hint={t("shape_pattern_hint")} error={!isValid && t("shape_invalid")}>
        <Input dir="ltr" value={pattern} onValueChange={setPattern} onBlur={save} />
      </Field>
      <Field label={t("shape_words")} hint={t("shape_words_hint")}>
        <Input value={hint} onValueChange={setHint} onBlur={save} />
      </Field>
    </FormGrid>
  );
}
