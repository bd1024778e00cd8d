import type { Fields } from "@/domain/documents";
import { usePageAccess } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { FormSection, SwitchRow } from "@/ui";
import { withField } from "../document-settings";
import { KitchenPreview } from "./roll-previews";
import { CopiesRow, flag, LanguagePicker, StampRows, type TabProps, WithPreview } from "./rows";

export function KitchenTab({ draft, patch }: TabProps) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const kitchen = draft.kitchen;
  const set = (fields: Fields) => patch({ kitchen: fields });
  return (
    <WithPreview preview={<KitchenPreview fields={kitchen} />}>
      <p className="text-fg-muted">{t("kitchen_description")}</p>
      <FormSection title={t("kitchen_title")}>
        <LanguagePicker
          fields={kitchen}
          followUi
          audience="kitchen"
          onChange={(locale) => set(withField(kitchen, "locale", locale))}
        />
        <CopiesRow fields={kitchen} onChange={(copies) => set(withField(kitchen, "copies", copies))} />
      </FormSection>
      <FormSection title={t("stamp")} description={t("stamp_hint")}>
        <StampRows fields={kitchen} onChange={set} />
        <SwitchRow
          label={t("seconds")}
          disabled={viewOnly}
          checked={kitchen.timeSeconds === true}
          onChange={(on) => set(flag(kitchen, "timeSeconds", on))}
        />
      </FormSection>
      <FormSection title={t("on_the_printer")}>
        <SwitchRow
          label={t("buzzer")}
          hint={t("buzzer_hint")}
          disabled={viewOnly}
          checked={kitchen.buzzer === true}
          onChange={(on) => set(flag(kitchen, "buzzer", on))}
        />
      </FormSection>
    </WithPreview>
  );
}
