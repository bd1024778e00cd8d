// How mail leaves: the sending path, its fields, and the password or API key, which stays in this terminal's
// secret store and is never shown again.

import { useEffect, useState } from "react";
import { errorMessage } from "@/base/errors";
import {
  clearEmailCredential,
  defaultSmtpPort,
  EMAIL_PATHS,
  type EmailPath,
  type EmailTransport,
  emailTransportSetting,
  isEmailTransportConfigured,
  type MailgunTransport,
  readEmailCredential,
  type SmtpSecurity,
  type SmtpTransport,
  startingTransport,
  storeEmailCredential,
  transportWrites,
} from "@/domain/email/settings";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { Badge, Button, CommittedText, confirm, FormRow, FormSection, Input, Select, toast } from "@/ui";
import { useSave } from "./use-save";

/** The fields of one way of sending, and the write of a change to them, which says whether it was stored. */
interface TransportFields<Transport> {
  transport: Transport;
  save(next: Transport): Promise<boolean>;
}

function SmtpFields({ transport, save }: TransportFields<SmtpTransport>) {
  const t = useT("tessaron.email");
  const signsInUnencrypted = transport.security === "none" && transport.username.trim() !== "";
  return (
    <>
      <FormRow label={t("smtp_host")}>
        <CommittedText
          autoComplete="off"
          placeholder={t("smtp_host_placeholder")}
          value={transport.host}
          onCommit={(host) => save({ ...transport, host })}
        />
      </FormRow>
      {/* Said only where there is a username to clear: a relay that wants no sign-in has nothing to mend. */}
      <FormRow label={t("smtp_security")} error={signsInUnencrypted ? t("security_none_sign_in") : undefined}>
        <Select<SmtpSecurity>
          value={transport.security}
          onChange={(security) => save({ ...transport, security, port: defaultSmtpPort(security) })}
          options={[
            { value: "starttls", label: t("security_starttls") },
            { value: "tls", label: t("security_tls") },
            { value: "none", label: t("security_none") },
          ]}
        />
      </FormRow>
      <FormRow label={t("smtp_port")}>
        <CommittedText
          className="w-28"
          inputMode="numeric"
          value={String(transport.port)}
          onCommit={(text) => {
            const port = Number.parseInt(text.trim(), 10);
            save({ ...transport, port: Number.isFinite(port) ? port : 0 });
          }}
        />
      </FormRow>
      <FormRow label={t("smtp_username")}>
        <CommittedText
          autoComplete="off"
          value={transport.username}
          onCommit={(username) => save({ ...transport, username })}
        />
      </FormRow>
    </>
  );
}

function MailgunFields({ transport, save }: TransportFields<MailgunTransport>) {
  const t = useT("tessaron.email");
  return (
    <>
      <FormRow label={t("mailgun_domain")}>
        <CommittedText
          autoComplete="off"
          placeholder={t("mailgun_domain_placeholder")}
          value={transport.domain}
          onCommit={(domain) => save({ ...transport, domain })}
        />
      </FormRow>
      <FormRow label={t("mailgun_region")}>
        <Select<"eu" | "us">
          value={transport.region}
          onChange={(region) => save({ ...transport, region })}
          options={[
            { value: "eu", label: t("region_eu") },
            { value: "us", label: t("region_us") },
          ]}
        />
      </FormRow>
    </>
  );
}

function SecretField({ kind, stored, onChange }: { kind: EmailPath; stored: boolean; onChange(): void }) {
  const t = useT("tessaron.email");
  const [typing, setTyping] = useState(false);
  const [secret, setSecret] = useState("");
  const [busy, setBusy] = useState(false);
  const label = t(kind === "smtp" ? "smtp_password" : "api_key");

  // Another path's field starts empty.
  // biome-ignore lint/correctness/useExhaustiveDependencies: cleared whenever the path changes
  useEffect(() => {
    setSecret("");
    setTyping(false);
  }, [kind]);

  async function run(act: () => Promise<void>, done?: string) {
    setBusy(true);
    try {
      await act();
      setSecret("");
      setTyping(false);
      if (done) toast.success(done);
      onChange();
    } catch (error) {
      toast.error(t("save_failed"), { description: errorMessage(error) || undefined });
    } finally {
      setBusy(false);
    }
  }

  async function clear() {
    const agreed = await confirm({
      title: t("secret_clear_title"),
      description: t("secret_clear_confirm"),
      confirmLabel: t("secret_clear"),
      destructive: true,
    });
    if (agreed) await run(() => clearEmailCredential(kind));
  }

  if (stored && !typing) {
    return (
      <FormRow label={label}>
        <div className="flex flex-wrap items-center gap-2">
          <span className="text-fg-muted">{t("secret_stored_label")}</span>
          <Button size="sm" variant="outline" onClick={() => setTyping(true)}>
            {t("secret_replace")}
          </Button>
          <Button size="sm" variant="ghost" disabled={busy} onClick={clear}>
            {t("secret_clear")}
          </Button>
        </div>
      </FormRow>
    );
  }
  return (
    <FormRow label={label}>
      <div className="flex gap-2">
        <Input
          type="password"
          autoComplete="new-password"
          aria-label={label}
          value={secret}
          onValueChange={(typed) => setSecret(typed.trimStart())}
        />
        <Button
          disabled={busy || secret.trim() === ""}
          busy={busy}
          onClick={() => run(() => storeEmailCredential(kind, secret.trim()), t("secret_stored"))}
        >
          {t("secret_save")}
        </Button>
      </div>
    </FormRow>
  );
}

/** Whether this terminal holds a credential for the path; never the credential itself. */
function useStoredCredential(kind: EmailPath | undefined) {
  const [stored, setStored] = useState<boolean>();
  const [asked, setAsked] = useState(0);
  // biome-ignore lint/correctness/useExhaustiveDependencies: asked again after a save or a clear
  useEffect(() => {
    let live = true;
    setStored(undefined);
    if (kind)
      void readEmailCredential(kind).then((secret) => {
        if (live) setStored(secret !== "");
      });
    return () => {
      live = false;
    };
  }, [kind, asked]);
  return [stored, () => setAsked((count) => count + 1)] as const;
}

export function PathSection({ onConfigured }: { onConfigured(configured: boolean): void }) {
  const t = useT("tessaron.email");
  const transport = useSetting(emailTransportSetting);
  const save = useSave();
  const [stored, askAgain] = useStoredCredential(transport?.kind);
  const configured = isEmailTransportConfigured(transport, stored === true);
  useEffect(() => onConfigured(configured), [configured, onConfigured]);

  // A field's change goes onto what is stored once the writes before it have answered, so that two quick edits
  // do not undo each other.
  const [writes] = useState(() => transportWrites(save));
  const write = (next: EmailTransport) => writes(transport, next);

  return (
    <FormSection
      title={t("path_title")}
      actions={
        <Badge tone={configured ? "ok" : "warn"}>{t(configured ? "configured" : "not_configured")}</Badge>
      }
    >
      <FormRow label={t("path_label")} hint={transport && t(`hint_${transport.kind}`)}>
        <Select<EmailPath>
          value={transport?.kind}
          placeholder={t("path_placeholder")}
          onChange={(kind) => write(startingTransport(kind))}
          options={EMAIL_PATHS.map((kind) => ({ value: kind, label: t(`path_${kind}`) }))}
        />
      </FormRow>
      {transport?.kind === "smtp" && <SmtpFields transport={transport} save={write} />}
      {transport?.kind === "mailgun" && <MailgunFields transport={transport} save={write} />}
      {transport && stored !== undefined && (
        <SecretField kind={transport.kind} stored={stored} onChange={askAgain} />
      )}
    </FormSection>
  );
}
