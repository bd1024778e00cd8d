import type { ReactNode } from "react";
import { fieldOf, toggleOf } from "@/domain/binding";
import { usePageAccess } from "@/domain/settings-page";
import { LANGUAGES, useT } from "@/i18n";
import { FormRow, FormSection, Segmented, Select, SwitchRow } from "@/ui";
import { DISPLAY_THEMES, type ScreenLook } from "../settings";

/** The switch, the theme and the language, which every kind of display has. */
function LookFields({ look, onChange }: { look: ScreenLook; onChange(look: Partial<ScreenLook>): void }) {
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

interface LookTabProps<Look extends ScreenLook> {
  look: Look;
  onChange(look: Partial<Look>): void;
  description: string;
  /** Above the form, while something keeps this kind of display from working. */
  notice?: ReactNode;
  /** Beside the form: the screen as it would look. */
  preview: ReactNode;
  /** The kind's own fields, under its look. */
  children?: ReactNode;
}

/** The tab of one kind of display: its look and its own fields, beside a preview of its screen. */
export function LookTab<Look extends ScreenLook>({
  look,
  onChange,
  description,
  notice,
  preview,
  children,
}: LookTabProps<Look>) {
  const form = (
    <FormSection description={description}>
      <LookFields look={look} onChange={onChange} />
      {children}
    </FormSection>
  );
  return (
    <div className="grid items-start gap-5 lg:grid-cols-[minmax(0,1fr)_minmax(0,1fr)]">
      {notice ? (
        <div className="flex flex-col gap-4">
          {notice}
          {form}
        </div>
      ) : (
        form
      )}
      {preview}
    </div>
  );
}
