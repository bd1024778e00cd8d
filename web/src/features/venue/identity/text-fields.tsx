import { useT } from "@/i18n";
import { Field, Input } from "@/ui";

interface TextFieldsProps<Name extends string> {
  /** The fields to show, each with the key of its label. */
  labels: Record<Name, string>;
  record: { [Key in NoInfer<Name>]?: string } | undefined;
  onChange(changes: { [Key in NoInfer<Name>]?: string }): void;
}

export function TextFields<Name extends string>({ labels, record, onChange }: TextFieldsProps<Name>) {
  const t = useT("tessaron.identity");
  return (Object.keys(labels) as Name[]).map((name) => (
    <Field key={name} label={t(labels[name])}>
      <Input
        value={record?.[name] ?? ""}
        onValueChange={(text) => onChange({ [name]: text } as Record<Name, string>)}
      />
    </Field>
  ));
}
