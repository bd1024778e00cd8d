// Settings → Revenue Service: the service account of this terminal, the defaults of the documents, and the
// ledger of every document the venue has raised.

import { FileText } from "lucide-react";
import { useMemo, useState } from "react";
import { useNavigate } from "react-router";
import { WAYBILL_TRANSPORTS, WAYBILL_TYPES, type WaybillDefaults } from "@/domain/b2b/drafts";
import { deliveryTransType, isB2bInForce, readB2bSettings, waybillDefaultsKey } from "@/domain/b2b/settings";
import { countryName } from "@/domain/countries";
import { useDates } from "@/domain/dates";
import { failureText, showFailure } from "@/domain/failures";
import { moduleText, setModuleOn } from "@/domain/module-switch";
import { change, saveSettings, textEntry, useSettingsStore } from "@/domain/settings";
import { settingsPath, usePageAccess } from "@/domain/settings-page";
import { useAttempt } from "@/domain/use-attempt";
import { t as translate, useLanguage, useT } from "@/i18n";
import { type B2bDocumentFilter, type B2bKind, type B2bStatus, commands } from "@/native/bindings.gen";
import { reload, useNative } from "@/native/query";
import {
  forgetCredential,
  loadCredential,
  loadTestResult,
  storeCredential,
  storeTestResult,
} from "@/services/revenue/credential";
import { createServiceUser, testServiceUser } from "@/services/revenue/service";
import {
  Badge,
  Banner,
  Button,
  CommandDialog,
  CommittedText,
  EmptyState,
  Field,
  FormRow,
  FormSection,
  Input,
  List,
  Section,
  Select,
  Switch,
  SwitchRow,
} from "@/ui";
import { confirmed, DocumentActions, documentTitle, FailureLine, StatusBadge, useLedger } from "./documents";
import { serviceFailureText } from "./failure";
import { credentialQuery } from "./offer";
import { kindWord, STATUSES, statusWord, waybillTypeName } from "./words";

/** The settings as stored, read again whenever any of them changes. */
function useB2bSettings() {
  const texts = useSettingsStore();
  // biome-ignore lint/correctness/useExhaustiveDependencies: readB2bSettings reads the texts
  return useMemo(() => readB2bSettings(), [texts]);
}

const testResultQuery = { key: ["b2b", "test-result"], read: () => loadTestResult().catch(() => undefined) };

async function reloadAccount() {
  await Promise.all([reload(credentialQuery.key), reload(testResultQuery.key)]);
}

interface Login {
  user: string;
  password: string;
}

const NO_LOGIN: Login = { user: "", password: "" };

/** A user name and its password at the service, neither offered from the browser's memory. */
function LoginFields({
  value,
  onChange,
  labels,
  userHint,
  isNew = false,
}: {
  value: Login;
  onChange(login: Login): void;
  labels: [user: string, password: string];
  userHint?: string;
  /** A password being made, which a password manager may offer to keep. */
  isNew?: boolean;
}) {
  return (
    <>
      <Field label={labels[0]} hint={userHint}>
        <Input autoComplete="off" value={value.user} onValueChange={(user) => onChange({ ...value, user })} />
      </Field>
      <Field label={labels[1]}>
        <Input
          type="password"
          autoComplete={isNew ? "new-password" : "off"}
          value={value.password}
          onValueChange={(password) => onChange({ ...value, password })}
        />
      </Field>
    </>
  );
}

/** Why an act on the account failed, in the screen's words where this system knows them. */
const actFailure = (error: unknown) => failureText(error, translate("common.error"));

function CreateUserDialog({ onClose, onCreated }: { onClose(): void; onCreated(): void }) {
  const t = useT("tessaron.b2b");
  const [main, setMain] = useState(NO_LOGIN);
  const [created, setCreated] = useState(NO_LOGIN);
  // Said in the dialog, above its buttons, with what was typed kept to be put right.
  const [refused, setRefused] = useState<string>();
  const ready = Boolean(main.user && main.password && created.user.trim() && created.password);
  return (
    <CommandDialog
      title={t("create_title")}
      description={t("create_intro")}
      confirmLabel={t("create")}
      ready={ready}
      onClose={onClose}
      submit={async () => {
        setRefused(undefined);
        const user = { su: created.user.trim(), sp: created.password };
        try {
          const answer = await createServiceUser(main, user, "Tessaron");
          if (!answer.ok) {
            setRefused(serviceFailureText(answer.message) ?? answer.message);
            return false;
          }
          await storeCredential({ ...user, unId: "", tin: "" });
          await storeTestResult(undefined);
        } catch (error) {
          setRefused(actFailure(error));
          return false;
        }
        setMain(NO_LOGIN);
        await reloadAccount();
        onCreated();
        return true;
      }}
    >
      <LoginFields value={main} onChange={setMain} labels={[t("main_user"), t("main_password")]} />
      <LoginFields
        value={created}
        onChange={setCreated}
        labels={[t("new_su"), t("new_sp")]}
        userHint={t("new_su_hint")}
        isNew
      />
      <p className="text-caption text-fg-muted">{t("main_not_kept")}</p>
      {refused && (
        <p
          ref={(line) => line?.scrollIntoView({ block: "nearest" })}
          role="alert"
          className="break-words text-caption text-status-danger-fg"
        >
          {refused}
        </p>
      )}
    </CommandDialog>
  );
}

function AccountCard({ viewOnly }: { viewOnly: boolean }) {
  const t = useT("tessaron.b2b");
  const dates = useDates();
  const stored = useNative(credentialQuery).data;
  const testResult = useNative(testResultQuery).data;
  const [login, setLogin] = useState(NO_LOGIN);
  const [creating, setCreating] = useState(false);
  const [busy, setBusy] = useState(false);
  // What the last act on the account came to, said under its buttons rather than over the page.
  const [said, setSaid] = useState<{ text: string; failed: boolean }>();

  /** Runs an act of the account's buttons, and says under them why it failed; what was typed stays. */
  async function act(work: () => Promise<void>) {
    setBusy(true);
    setSaid(undefined);
    try {
      await work();
    } catch (error) {
      setSaid({ text: actFailure(error), failed: true });
    } finally {
      setBusy(false);
    }
  }

  const store = () =>
    act(async () => {
      await storeCredential({ su: login.user.trim(), sp: login.password, unId: "", tin: "" });
      await storeTestResult(undefined);
      setLogin(NO_LOGIN);
      await reloadAccount();
    });

  async function test() {
    const credential = await loadCredential().catch(() => undefined);
    if (!credential) return;
    await act(async () => {
      const answer = await testServiceUser(credential.su, credential.sp);
      const time = dates.dateTime(new Date().toISOString());
      let line: string;
      if (answer.ok) {
        const { unId, tin, invoicesError } = answer.value;
        await storeCredential({ ...credential, unId, tin });
        line = invoicesError
          ? t("test_ok_no_invoices", {
              tin,
              // The line goes on after the reason, which then keeps no full stop of its own.
              error: (serviceFailureText(invoicesError) ?? invoicesError).replace(/\.$/, ""),
              time,
            })
          : t("test_ok", { tin, time });
      } else line = t("test_failed", { error: serviceFailureText(answer.message) ?? answer.message, time });
      await storeTestResult(line);
      await reloadAccount();
    });
  }

  async function forget() {
    if (!(await confirmed("forget", t("forget")))) return;
    await act(async () => {
      await forgetCredential();
      await reloadAccount();
    });
  }

  const badge = stored?.complete ? (
    <Badge tone="ok">{t("configured")}</Badge>
  ) : stored ? (
    <Badge tone="warn">{t("stored_untested")}</Badge>
  ) : (
    // Nothing is said of the account until it has been read.
    stored === null && <Badge>{t("no_user")}</Badge>
  );

  return (
    <Section title={t("account")} description={t("account_hint")}>
      <div className="flex flex-col gap-4 rounded-xl border bg-surface p-4">
        <div className="flex flex-wrap items-center gap-x-3 gap-y-1">
          {badge}
          {stored && (
            <span className="text-caption">
              {t("service_user")} <span className="font-semibold">{stored.su}</span>
              {stored.tin && (
                <>
                  {" · "}
                  {t("tin")} <span className="font-semibold">{stored.tin}</span>
                </>
              )}
            </span>
          )}
        </div>
        {testResult && <p className="text-caption text-fg-muted">{testResult}</p>}
        {!viewOnly && (
          <>
            <div className="grid gap-4 sm:grid-cols-2">
              <LoginFields value={login} onChange={setLogin} labels={[t("su"), t("sp")]} isNew />
            </div>
            <div className="flex flex-wrap gap-2">
              <Button disabled={busy || login.user.trim() === "" || login.password === ""} onClick={store}>
                {t("store")}
              </Button>
              <Button variant="outline" disabled={busy} onClick={() => setCreating(true)}>
                {t("create_for_me")}
              </Button>
              <Button variant="outline" disabled={busy || !stored} onClick={test}>
                {t("test")}
              </Button>
              {stored && (
                <Button variant="ghost" disabled={busy} onClick={forget}>
                  {t("forget")}
                </Button>
              )}
            </div>
            {said && (
              <p
                role={said.failed ? "alert" : "status"}
                className={
                  said.failed
                    ? "break-words text-caption text-status-danger-fg"
                    : "text-caption text-status-ok-fg"
                }
              >
                {said.text}
              </p>
            )}
          </>
        )}
        <Banner tone="warn">{t("binding")}</Banner>
      </div>
      {creating && (
        <CreateUserDialog
          onClose={() => setCreating(false)}
          onCreated={() => setSaid({ text: t("created_toast"), failed: false })}
        />
      )}
    </Section>
  );
}

function DefaultsCard({ viewOnly }: { viewOnly: boolean }) {
  const t = useT("tessaron.b2b");
  const language = useLanguage();
  const settings = useB2bSettings();
  const failed = (error: unknown) => showFailure(error, t("save_failed"));
  const saveDefaults = (change: Partial<WaybillDefaults>) =>
    saveSettings(
      textEntry(waybillDefaultsKey, JSON.stringify({ ...settings.waybillDefaults, ...change })),
    ).catch(failed);
  const deliveryOptions = [
    { value: "", label: t("same_as_counter") },
    ...[1, 2, 3, 8].map((value) => ({ value: String(value), label: t(`trans_type_${value}`) })),
  ];
  return (
    <FormSection title={t("defaults")}>
      <FormRow label={t("delivery_trans")} hint={t("delivery_trans_hint")}>
        <Select
          disabled={viewOnly}
          value={settings.deliveryTransType}
          onChange={(value) => saveSettings(change(deliveryTransType, value)).catch(failed)}
          options={deliveryOptions}
        />
      </FormRow>
      <FormRow label={t("waybill_type")}>
        <Select
          disabled={viewOnly}
          value={settings.waybillDefaults.waybillType}
          onChange={(waybillType) => saveDefaults({ waybillType })}
          options={WAYBILL_TYPES.map((value) => ({ value, label: waybillTypeName(value, language) }))}
        />
      </FormRow>
      <FormRow label={t("waybill_transport")}>
        <Select
          disabled={viewOnly}
          value={settings.waybillDefaults.transId}
          onChange={(transId) => saveDefaults({ transId })}
          options={WAYBILL_TRANSPORTS.map((value) => ({ value, label: t(`trans_type_${value}`) }))}
        />
      </FormRow>
      <FormRow label={t("start_address")} hint={t("start_address_hint")}>
        <CommittedText
          disabled={viewOnly}
          maxLength={200}
          value={settings.waybillDefaults.startAddress}
          onCommit={(typed) => saveDefaults({ startAddress: typed.trim() })}
        />
      </FormRow>
    </FormSection>
  );
}

function LedgerCard({ viewOnly, held }: { viewOnly: boolean; held: boolean }) {
  const t = useT("tessaron.b2b");
  const dates = useDates();
  const [kind, setKind] = useState<B2bKind | "">("");
  const [status, setStatus] = useState<B2bStatus | "">("");
  const filter: B2bDocumentFilter = {
    status: status || null,
    kind: kind || null,
    orderId: null,
    fromDate: null,
    toDate: null,
  };
  const rows = useLedger(["ledger", kind, status], () =>
    commands.b2bDocumentsList({ filter, limit: 100, offset: 0 }),
  );
  const scope =
    kind === "" && status === ""
      ? t("scope_all")
      : t("scope", {
          kind: kind ? kindWord(kind) : t("any_kind"),
          status: status ? statusWord(status).text : t("any_status"),
        });
  return (
    <Section title={t("documents")} description={scope}>
      <div className="flex flex-col gap-3">
        <div className="grid gap-3 sm:grid-cols-2">
          <Field label={t("kind")}>
            <Select
              value={kind}
              onChange={setKind}
              options={[
                { value: "", label: t("any_kind") },
                { value: "invoice", label: kindWord("invoice") },
                { value: "waybill", label: kindWord("waybill") },
              ]}
            />
          </Field>
          <Field label={t("status")}>
            <Select
              value={status}
              onChange={setStatus}
              options={[
                { value: "", label: t("any_status") },
                ...STATUSES.map((value) => ({ value, label: statusWord(value).text })),
              ]}
            />
          </Field>
        </div>
        {held && <Banner tone="warn">{t("held_ledger")}</Banner>}
        {rows?.length === 0 &&
          (kind === "" && status === "" ? (
            <EmptyState icon={FileText} title={t("no_ledger")} description={t("no_ledger_hint")} />
          ) : (
            // Documents there are: none of them is of the kind and status asked for.
            <p className="text-fg-muted">{t("no_ledger_match")}</p>
          ))}
        {rows && rows.length > 0 && (
          <ul className="flex flex-col divide-y rounded-xl border bg-surface">
            {rows.map((row) => (
              <li key={row.id} className="flex flex-col gap-1.5 px-4 py-3">
                <div className="flex flex-wrap items-center gap-2">
                  <span className="font-semibold">
                    {documentTitle(row)}
                    {row.buyerName && ` · ${row.buyerName}`}
                  </span>
                  <StatusBadge status={row.status} />
                </div>
                <p className="text-caption text-fg-muted">
                  {[
                    dates.calendarDate(row.businessDate),
                    row.buyerTin,
                    row.attempts > 0 ? t("attempts", { count: row.attempts }) : undefined,
                  ]
                    .filter(Boolean)
                    .join(" · ")}
                </p>
                <FailureLine stored={row.lastError} />
                {!viewOnly && <DocumentActions row={row} place="ledger" />}
              </li>
            ))}
          </ul>
        )}
      </div>
    </Section>
  );
}

export function RevenueServicePage() {
  const t = useT("tessaron.b2b");
  const language = useLanguage();
  const navigate = useNavigate();
  const { viewOnly } = usePageAccess();
  const settings = useB2bSettings();
  const inForce = useSettingsStore(() => isB2bInForce(readB2bSettings()));
  const stored = useNative(credentialQuery).data;
  const { busy: switching, attempt } = useAttempt();
  const description = <p className="text-fg-muted">{moduleText("b2b", "desc")}</p>;
  const openIdentity = (
    <Button variant="outline" onClick={() => navigate(settingsPath("identity"))}>
      {t("open_identity")}
    </Button>
  );

  const switchTo = (on: boolean) => attempt(() => setModuleOn("b2b", on));

  // The module serves a Georgian venue that trades in lari, and says which of the two is missing.
  let unavailable: string | undefined;
  if (settings.country !== "GE")
    unavailable = settings.country
      ? t("country_unavailable", { country: countryName(settings.country, language) })
      : t("country_unset");
  else if (settings.currency !== "GEL")
    unavailable = settings.currency
      ? t("currency_unavailable", { currency: settings.currency })
      : t("currency_unset");

  let body: React.ReactNode;
  if (unavailable !== undefined)
    body = (
      <>
        {description}
        <Banner tone="info" action={openIdentity}>
          {unavailable}
        </Banner>
      </>
    );
  else if (!inForce)
    body = (
      <>
        {description}
        <p>{moduleText("b2b", "adds")}</p>
        <List>
          <SwitchRow
            label={t("switch")}
            checked={false}
            disabled={viewOnly || switching}
            onChange={switchTo}
          />
        </List>
      </>
    );
  else
    body = (
      <>
        <AccountCard viewOnly={viewOnly} />
        <DefaultsCard viewOnly={viewOnly} />
        <LedgerCard viewOnly={viewOnly} held={stored !== undefined && !stored?.complete} />
        <FormSection title={t("module_card")} description={moduleText("b2b", "off")}>
          <FormRow label={t("switch")} hint={t("module_card_desc")}>
            <Switch aria-label={t("switch")} checked disabled={viewOnly || switching} onChange={switchTo} />
          </FormRow>
        </FormSection>
      </>
    );

  return <div className="flex flex-col gap-6">{body}</div>;
}
