// Who the venue's mail comes from, how it leaves, a test send, and how documents are attached by default.

import { useState } from "react";
import {
  type EmailPaper,
  emailSenderSetting,
  loadEmailSettings,
  saveEmailAttachment,
  senderWrites,
} from "@/domain/email/settings";
import { useSetting, useStoredText } from "@/domain/settings";
import { useT } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import { CommittedText, FormRow, FormSection, Select } from "@/ui";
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
  const save = useSave();

  // The whole document is written, from what the writes before it stored with this one field changed.
  const [commit] = useState(() => senderWrites(save));

  return (
    <FormSection title={t("sender_title")} description={t("sender_hint")}>
      {SENDER_FIELDS.map(([key, label, type]) => (
        <FormRow key={key} label={t(label)}>
          <CommittedText
            type={type}
            autoComplete="off"
            value={stored[key] ?? ""}
            onCommit={(value) => commit(key, value)}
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
        <Select<EmailPaper>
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
