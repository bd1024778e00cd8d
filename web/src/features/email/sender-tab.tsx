// Who the venue's mail comes from, how it leaves, a test send, and how documents are attached by default.

import { useEffect, useState } from "react";
import type { EmailSender } from "@/domain/email/message";
import {
  type EmailPaper,
  emailSenderSetting,
  loadEmailSettings,
  saveEmailAttachment,
  saveEmailSender,
} from "@/domain/email/settings";
import { useSetting, useStoredText } from "@/domain/settings";
import { useT } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import { FormRow, FormSection, Input, Segmented } from "@/ui";
import { PathSection } from "./path-section";
import { TestSection } from "./test-section";
import { useSave } from "./use-save";

const SENDER_FIELDS = [
  ["fromName", "from_name", "text"],
  ["fromAddress", "from_address", "email"],
  ["replyTo", "reply_to", "email"],
  ["bcc", "copy_to", "email"],
] as const;

function SenderSection() {
  const t = useT("tessaron.email");
  const stored = useSetting(emailSenderSetting);
  const [draft, setDraft] = useState<EmailSender>(stored);
  const save = useSave();
  useEffect(() => setDraft(stored), [stored]);

  function commit() {
    const changed = SENDER_FIELDS.some(([key]) => (draft[key] ?? "") !== (stored[key] ?? ""));
    if (changed) void save(() => saveEmailSender({ ...stored, ...draft }));
  }

  return (
    <FormSection title={t("sender_title")} description={t("sender_hint")}>
      {SENDER_FIELDS.map(([key, label, type]) => (
        <FormRow key={key} label={t(label)}>
          <Input
            type={type}
            autoComplete="off"
            value={draft[key] ?? ""}
            onValueChange={(value) => setDraft((current) => ({ ...current, [key]: value }))}
            onBlur={commit}
          />
        </FormRow>
      ))}
    </FormSection>
  );
}

function AttachmentSection() {
  const t = useT("tessaron.email");
  useStoredText(venueSettings.emailAttachment);
  const save = useSave();
  const paper = loadEmailSettings().attachment;
  return (
    <FormSection title={t("attachment_title")}>
      <FormRow label={t("attachment_default")}>
        <Segmented<EmailPaper>
          value={paper}
          onChange={(next) => void save(() => saveEmailAttachment(next))}
          options={[
            { value: "roll", label: t("paper_roll") },
            { value: "page", label: t("paper_page") },
          ]}
        />
      </FormRow>
    </FormSection>
  );
}

export function SenderTab() {
  const [configured, setConfigured] = useState(false);
  return (
    <div className="flex flex-col gap-6">
      <SenderSection />
      <PathSection onConfigured={setConfigured} />
      <TestSection configured={configured} />
      <AttachmentSection />
    </div>
  );
}
