import { usePageAccess } from "@/domain/settings-page";
import { FormRow, NumberInput } from "@/ui";

/** The fields of `Values` that hold a figure. */
type FigureName<Values> = {
  [Name in keyof Values]-?: Values[Name] extends number ? Name : never;
}[keyof Values];

/** A figure of one kind of display. An empty box is held as not a number, which the page's problems refuse. */
export function NumberRow<Settings>({
  label,
  settings,
  onChange,
  name,
}: {
  label: string;
  settings: Settings;
  onChange(settings: Partial<Settings>): void;
  name: FigureName<Settings>;
}) {
  const { viewOnly } = usePageAccess();
  const value = settings[name] as number;
  return (
    <FormRow label={label}>
      <NumberInput
        className="w-28"
        disabled={viewOnly}
        value={Number.isNaN(value) ? null : value}
        onChange={(typed) => onChange({ [name]: typed ?? Number.NaN } as Partial<Settings>)}
      />
    </FormRow>
  );
}
