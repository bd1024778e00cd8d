// On the master: whether the venue's devices look for updates and install them by themselves.

import { useState } from "react";
import { useLocation } from "react-router";
import { toggleOf } from "@/domain/binding";
import { useIsMaster } from "@/domain/device";
import { useCan } from "@/domain/session";
import { useUpdatePossible } from "@/domain/update/possible";
import { saveUpdateSettings, type UpdateSettings, useUpdateSettings } from "@/domain/update/settings";
import { usePendingChange } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import { Banner, Button, FormSection, Input, SwitchRow } from "@/ui";

function EndpointField({
  saved,
  disabled,
  onApply,
}: {
  saved: string;
  disabled: boolean;
  onApply(endpoint: string): void;
}) {
  const t = useT("update");
  const [draft, setDraft] = useState(saved);
  const isChanged = draft.trim() !== saved;
  return (
    <div className="flex flex-col gap-2">
      <span className="font-semibold">{t("server")}</span>
      <Banner tone="warn">{t("server_warning")}</Banner>
      <div className="flex gap-2">
        <Input
          className="min-w-0 flex-1"
          aria-label={t("server")}
          placeholder={t("server_placeholder")}
          value={draft}
          disabled={disabled}
          onValueChange={setDraft}
          onKeyDown={(event) => event.key === "Enter" && isChanged && onApply(draft.trim())}
        />
        {isChanged && (
          <Button disabled={disabled} onClick={() => onApply(draft.trim())}>
            {t("apply")}
          </Button>
        )}
      </div>
      <p className="text-caption text-fg-muted">{t("server_hint")}</p>
    </div>
  );
}

function UpdateSettingsCard() {
  const t = useT("update");
  const settings = useUpdateSettings();
  const mayWrite = useCan("venue.write");
  const { pending, apply } = usePendingChange(saveUpdateSettings);
  const shown = pending ?? settings;
  const disabled = !mayWrite || pending !== undefined;
  const save = (change: Partial<UpdateSettings>) => apply({ ...settings, ...change });
  // A link to the server's field, as from the line that says none is set, opens what holds it.
  const isAsked = new URLSearchParams(useLocation().search).get("highlight") === t("server");

  return (
    <FormSection title={t("settings_title")}>
      <SwitchRow
        label={t("auto_check")}
        hint={t("auto_check_hint")}
        disabled={disabled}
        {...toggleOf(shown, save, "autoCheck")}
      />
      <SwitchRow
        label={t("auto_install")}
        hint={t("auto_install_hint")}
        disabled={disabled}
        {...toggleOf(shown, save, "autoInstall")}
      />
      <details open={settings.endpoint !== "" || isAsked || undefined} className="group py-2">
        <summary className="cursor-pointer py-2 font-semibold text-fg-muted">{t("advanced")}</summary>
        <EndpointField
          key={settings.endpoint}
          saved={settings.endpoint}
          disabled={disabled}
          onApply={(endpoint) => save({ endpoint })}
        />
      </details>
    </FormSection>
  );
}

/** The card on the master; elsewhere, where to find it. A build that cannot update itself has neither. */
export function UpdateSettingsOrWhereTheyAre() {
  const t = useT("update");
  const isMaster = useIsMaster();
  if (!useUpdatePossible()) return null;
  if (isMaster) return <UpdateSettingsCard />;
  return <p className="px-4 text-center text-caption text-fg-muted">{t("set_on_master")}</p>;
}
