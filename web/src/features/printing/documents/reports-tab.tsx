import { useState } from "react";
import { asTexts } from "@/domain/json-readers";
import { usePageAccess } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Field, FormRow, FormSection, optionsOf, Select, TextArea } from "@/ui";
import { ReportPreview } from "./roll-previews";
import { documentEdits, LanguagePicker, LegalEntityLine, type TabProps, WithPreview } from "./rows";

export function ReportsTab(props: TabProps) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const { fields: reports, set, setField } = documentEdits(props, "reports");
  const [typed, setTyped] = useState(() => asTexts(reports.signatureLabels).join("\n"));
  const noteLines = Math.min(3, Math.max(0, Number(reports.noteLines) || 0));
  return (
    <WithPreview preview={<ReportPreview fields={reports} />}>
      <p className="text-fg-muted">{t("reports_description")}</p>
      <FormSection title={t("reports_title")}>
        <LanguagePicker fields={reports} followUi audience="report" onChange={set} />
        <LegalEntityLine fields={reports} absentIsAuto onChange={set} />
        <Field label={t("signature_labels")} hint={t("signature_labels_hint")}>
          <TextArea
            rows={3}
            disabled={viewOnly}
            value={typed}
            onValueChange={(text) => {
              setTyped(text);
              const labels = text
                .split("\n")
                .map((line) => line.trim())
                .filter(Boolean);
              setField("signatureLabels", labels.length ? labels : undefined);
            }}
          />
        </Field>
        <FormRow label={t("note_lines")} hint={t("note_lines_hint")}>
          <Select
            className="w-32"
            disabled={viewOnly}
            value={noteLines}
            options={optionsOf([0, 1, 2, 3], (n) => (n ? String(n) : t("note_lines_none")))}
            onChange={(n) => setField("noteLines", n || undefined)}
          />
        </FormRow>
      </FormSection>
    </WithPreview>
  );
}
