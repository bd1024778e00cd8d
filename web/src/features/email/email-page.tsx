// Settings → Email: while it is off, what it adds and its switch; once on, who mail comes from and how it
// leaves, which documents offer it and in which words, the outbox, and the way to turn it off.

import { useState } from "react";
import { emailSwitch, setEmailEnabled } from "@/domain/email/settings";
import { useSetting } from "@/domain/settings";
import { usePendingChange } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import { Banner, FormSection, SwitchRow, Tabs } from "@/ui";
import { OutboxTab } from "./outbox-tab";
import { SenderTab } from "./sender-tab";
import { WordingTab } from "./wording-tab";

type Tab = "sender" | "wording" | "outbox" | "module";

function useEmailSwitch() {
  const t = useT("tessaron.email");
  const on = useSetting(emailSwitch);
  const { pending, apply } = usePendingChange(setEmailEnabled, t("save_failed"));
  return [pending ?? on, apply, pending !== undefined] as const;
}

export function EmailPage() {
  const t = useT("tessaron.email");
  const tModules = useT("tessaron.modules");
  const [on, write, writing] = useEmailSwitch();
  const [tab, setTab] = useState<Tab>("sender");

  if (!on) {
    return (
      <FormSection description={`${tModules("email_desc")} ${tModules("email_adds")}`}>
        <SwitchRow label={t("switch_label")} checked={false} disabled={writing} onChange={write} />
      </FormSection>
    );
  }
  return (
    <Tabs
      aria-label={tModules("email_name")}
      value={tab}
      onChange={setTab}
      tabs={[
        { value: "sender", label: t("tab_sender") },
        { value: "wording", label: t("tab_wording") },
        { value: "outbox", label: t("tab_outbox") },
        { value: "module", label: t("tab_module") },
      ]}
    >
      {tab === "sender" && <SenderTab />}
      {tab === "wording" && <WordingTab />}
      {tab === "outbox" && <OutboxTab />}
      {tab === "module" && (
        <FormSection description={tModules("email_off")}>
          <Banner tone="warn">{t("off_stops_drain")}</Banner>
          <SwitchRow label={t("switch_label")} checked disabled={writing} onChange={write} />
        </FormSection>
      )}
    </Tabs>
  );
}
