// Which documents offer Email, the venue's own wording of each kind in each language, and a preview of it.

import { useState } from "react";
import { useDates } from "@/domain/dates";
import { composeEmailMessage } from "@/domain/email/message";
import {
  emailDocumentsOffered,
  emailSenderSetting,
  emailTemplatesSetting,
  isDocumentOffered,
  saveEmailDocuments,
  saveEmailTemplate,
} from "@/domain/email/settings";
import type { EmailWording } from "@/domain/email/wording";
import { useMoney } from "@/domain/money";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { directionOf } from "@/i18n/languages";
import { languageOptions } from "@/parts/email/languages";
import { kindLabel } from "@/parts/email/status";
import { CommittedArea, CommittedText, FormRow, FormSection, Select, SwitchRow } from "@/ui";
import { SAMPLE_TOTAL_MINOR, testMessageInput } from "./sample-message";
import { useSave } from "./use-save";
import { useWordingLanguage } from "./wording-language";

const KINDS = ["receipt", "bill", "check", "purchase_order"] as const;
type Kind = (typeof KINDS)[number];

function DocumentsSection() {
  const t = useT("tessaron.email");
  const documents = useSetting(emailDocumentsOffered);
  const save = useSave();
  return (
    <FormSection title={t("documents_title")}>
      {KINDS.map((kind) => (
        <SwitchRow
          key={kind}
          label={kindLabel(kind)}
          checked={isDocumentOffered(documents, kind)}
          onChange={(on) => void save(() => saveEmailDocuments({ ...documents, [kind]: on }))}
        />
      ))}
    </FormSection>
  );
}

const FIELDS = [
  ["subject", "template_subject"],
  ["intro", "template_intro"],
  ["footer", "template_footer"],
] as const;

export function WordingTab() {
  const t = useT("tessaron.email");
  const templates = useSetting(emailTemplatesSetting);
  const sender = useSetting(emailSenderSetting);
  const [language, setLanguage, languages] = useWordingLanguage();
  const [kind, setKind] = useState<Kind>("receipt");
  const dates = useDates();
  const money = useMoney();
  const stored = templates[kind]?.[language] ?? {};
  const save = useSave();
  // What is being typed shows in the preview before it is written.
  const [typing, setTyping] = useState<EmailWording>({});
  const shown = { ...stored, ...typing };

  function commit(field: keyof EmailWording, value: string) {
    return save(() => saveEmailTemplate(kind, language, { [field]: value })).then(() =>
      setTyping(({ [field]: _, ...rest }) => rest),
    );
  }

  // The test message's sample order, in the wording as it is being typed.
  const { message: preview } = composeEmailMessage(
    testMessageInput(
      {
        recipient: "",
        language,
        sender: { ...sender, fromName: sender.fromName.trim() || t("preview_venue") },
        templates: { ...templates, [kind]: { ...templates[kind], [language]: shown } },
        date: dates.date(Date.now()),
        total: money(SAMPLE_TOTAL_MINOR),
        pdf: new Uint8Array(),
      },
      kind,
    ),
  );

  return (
    <div className="flex flex-col gap-6">
      <DocumentsSection />
      <FormSection title={t("wording_title")} description={t("merge_fields")}>
        <FormRow label={t("wording_document")}>
          <Select<Kind>
            value={kind}
            onChange={setKind}
            options={KINDS.map((each) => ({ value: each, label: kindLabel(each) }))}
          />
        </FormRow>
        {languages.length > 1 && (
          <FormRow label={t("language_label")}>
            <Select value={language} onChange={setLanguage} options={languageOptions(languages)} />
          </FormRow>
        )}
        {FIELDS.map(([field, label]) => {
          const props = {
            value: stored[field] ?? "",
            onInput: (event: { currentTarget: { value: string } }) => {
              const { value } = event.currentTarget;
              setTyping((current) => ({ ...current, [field]: value }));
            },
            onCommit: (value: string) => commit(field, value),
          };
          return (
            // What an empty field means goes under its label, where it wraps: a one-line field would cut it short.
            <FormRow
              key={`${kind}-${language}-${field}`}
              label={t(label)}
              hint={field === "footer" ? undefined : t("template_default_placeholder")}
            >
              {field === "subject" ? <CommittedText {...props} /> : <CommittedArea rows={3} {...props} />}
            </FormRow>
          );
        })}
      </FormSection>
      <FormSection title={t("preview_title")} description={t("preview_is_sample")}>
        {/* The message runs the way its own language does, whichever way the screen's runs. */}
        <div className="flex flex-col gap-3 px-4 py-3" lang={language} dir={directionOf(language)}>
          <p className="font-semibold">{preview.subject}</p>
          <p className="whitespace-pre-line text-caption">{preview.text}</p>
        </div>
      </FormSection>
    </div>
  );
}
