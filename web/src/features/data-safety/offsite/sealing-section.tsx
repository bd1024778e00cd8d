import { useState } from "react";
import { useSignedInStaff } from "@/domain/session";
import { entry, saveSettings } from "@/domain/settings";
import { useAttempt } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import {
  ActionRow,
  Banner,
  Button,
  Checkbox,
  confirm,
  Field,
  FormSection,
  Input,
  Modal,
  SwitchRow,
} from "@/ui";
import { forgetPassphrase, reloadOffsite, storePassphrase } from "./offsite";

const MIN_PASSPHRASE_LENGTH = 8;

export function SealingSection({ encrypted, hasPassphrase }: { encrypted: boolean; hasPassphrase: boolean }) {
  const t = useT("tessaron.backup");
  const { busy, attempt } = useAttempt();
  const [choosing, setChoosing] = useState(false);

  async function stopSealing() {
    const question = { title: t("unseal_title"), description: t("unseal_body"), confirmLabel: t("unseal") };
    if (!(await confirm({ ...question, destructive: true }))) return;
    await attempt(async () => {
      await saveSettings(
        entry(venueSettings.backupEncrypted, false),
        entry(venueSettings.backupCustody, undefined),
      );
      await forgetPassphrase();
    });
    await reloadOffsite();
  }

  return (
    <>
      <FormSection title={t("encryption")}>
        <SwitchRow
          label={t("sealing")}
          hint={t("sealing_hint")}
          checked={encrypted}
          disabled={busy}
          onChange={(on) => (on ? setChoosing(true) : stopSealing())}
        />
        {encrypted && (
          <ActionRow label={t("passphrase")} hint={t(hasPassphrase ? "passphrase_held" : "passphrase_hint")}>
            <Button variant="outline" onClick={() => setChoosing(true)}>
              {t(hasPassphrase ? "change_passphrase" : "set_passphrase")}
            </Button>
          </ActionRow>
        )}
      </FormSection>
      {choosing && <PassphraseDialog replaces={hasPassphrase} onClose={() => setChoosing(false)} />}
    </>
  );
}

function PassphraseDialog({ replaces, onClose }: { replaces: boolean; onClose(): void }) {
  const t = useT("tessaron.backup");
  const common = useT("common");
  const staffId = useSignedInStaff()?.id;
  const { busy, attempt } = useAttempt();
  const [passphrase, setPassphrase] = useState("");
  const [repeated, setRepeated] = useState("");
  const [isKeptElsewhere, setKeptElsewhere] = useState(false);
  const isComplete = passphrase.length >= MIN_PASSPHRASE_LENGTH && repeated === passphrase && isKeptElsewhere;

  async function save() {
    await storePassphrase(passphrase);
    const custody = { staffId, confirmedAt: new Date().toISOString() };
    await saveSettings(
      entry(venueSettings.backupEncrypted, true),
      entry(venueSettings.backupCustody, custody),
    );
    await reloadOffsite();
    onClose();
  }

  return (
    <Modal
      title={t(replaces ? "change_passphrase" : "set_passphrase")}
      onClose={onClose}
      onSubmit={() => isComplete && attempt(save)}
      footer={
        <Button type="submit" busy={busy} disabled={!isComplete}>
          {common("save")}
        </Button>
      }
    >
      <Banner tone="warn">{t(replaces ? "change_warning" : "custody_warning")}</Banner>
      <Field label={t("passphrase")} hint={t("passphrase_length", { count: MIN_PASSPHRASE_LENGTH })}>
        <Input type="password" value={passphrase} onValueChange={setPassphrase} />
      </Field>
      <Field label={t("repeat")} error={passphrase.startsWith(repeated) ? undefined : t("differs")}>
        <Input type="password" value={repeated} onValueChange={setRepeated} />
      </Field>
      <Checkbox label={t("custody")} checked={isKeptElsewhere} onChange={setKeptElsewhere} />
    </Modal>
  );
}
