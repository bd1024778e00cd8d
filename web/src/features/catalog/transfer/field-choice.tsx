import { toggled } from "@/domain/lists";
import { useT } from "@/i18n";
import { Checkbox, Section } from "@/ui";
import { TRANSFER_FIELDS, type TransferField } from "./field-groups";

export function FieldChoice({
  value,
  onChange,
}: {
  value: TransferField[];
  onChange(fields: TransferField[]): void;
}) {
  const t = useT("tessaron.catalog");
  return (
    <Section title={t("transfer_fields_label")} description={t("transfer_fields_hint")}>
      <div className="grid gap-x-4 sm:grid-cols-3">
        {TRANSFER_FIELDS.map((field) => (
          <Checkbox
            key={field}
            label={t(`transfer_field_${field}`)}
            checked={value.includes(field)}
            onChange={(checked) => onChange(toggled(value, field, checked))}
          />
        ))}
      </div>
    </Section>
  );
}
