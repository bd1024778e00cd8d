import { fieldOf, toggleOf } from "@/domain/binding";
import { usePageAccess } from "@/domain/settings-page";
import { LANGUAGES, useT } from "@/i18n";
import { FormRow, Segmented, Select, SwitchRow } from "@/ui";
import { DISPLAY_THEMES, type ScreenLook } from "../settings";

/** The switch, the theme and the language, which every kind of display has. */
export function LookFields({
  look,
  onChange,
}: {
  look: ScreenLook;
  onChange(look: Partial<ScreenLook>): void;
}) {
  const t = useT("tessaron.displays");
  const { viewOnly } = usePageAccess();
  const languages = [
    { value: "", label: t("device_language") },
    ...LANGUAGES.map(({ code, name }) => ({ value: code, label: name })),
  ];
  return (
    <>
      <SwitchRow label={t("enabled")} disabled={viewOnly} {...toggleOf(look, onChange, "enabled")} />
      <FormRow label={t("theme")}>
        <Segmented
          disabled={viewOnly}
          options={DISPLAY_THEMES.map((value) => ({ value, label: t(`theme_${value}`) }))}
          {...fieldOf(look, onChange, "theme")}
        />
      </FormRow>
      <FormRow label={t("language")}>
        <Select
          className="w-56"
          disabled={viewOnly}
          options={languages}
          value={look.locale ?? ""}
          onChange={(locale) => onChange({ locale: locale || undefined })}
        />
      </FormRow>
    </>
  );
}
