import { usePageAccess } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { FormSection, SwitchRow } from "@/ui";
import { KitchenPreview } from "./roll-previews";
import { CopiesRow, documentEdits, LanguagePicker, StampRows, type TabProps, WithPreview } from "./rows";

export function KitchenTab(props: TabProps) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const { fields: kitchen, set, setFlag } = documentEdits(props, "kitchen");
  return (
    <WithPreview preview={<KitchenPreview fields={kitchen} />}>
      <p className="text-fg-muted">{t("kitchen_description")}</p>
      <FormSection title={t("kitchen_title")}>
        <LanguagePicker fields={kitchen} followUi audience="kitchen" onChange={set} />
        <CopiesRow fields={kitchen} onChange={set} />
      </FormSection>
      <FormSection title={t("stamp")} description={t("stamp_hint")}>
        <StampRows fields={kitchen} onChange={set} />
        <SwitchRow
          label={t("seconds")}
          disabled={viewOnly}
          checked={kitchen.timeSeconds === true}
          onChange={(on) => setFlag("timeSeconds", on)}
        />
      </FormSection>
      <FormSection title={t("on_the_printer")}>
        <SwitchRow
          label={t("buzzer")}
          hint={t("buzzer_hint")}
          disabled={viewOnly}
          checked={kitchen.buzzer === true}
          onChange={(on) => setFlag("buzzer", on)}
        />
      </FormSection>
    </WithPreview>
  );
}
