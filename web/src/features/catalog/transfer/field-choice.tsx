import { useT } from "@/i18n";
import { Checkboxes, optionsOf, Section } from "@/ui";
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
      <Checkboxes
        className="grid gap-x-4 sm:grid-cols-3"
        options={optionsOf(TRANSFER_FIELDS, (field) => t(`transfer_field_${field}`))}
        value={value}
        onChange={onChange}
      />
    </Section>
  );
}
