// Settings → Fiscal device: how the venue's sales reach the fiscal record, the device that prints the legal
// receipt, and a check of that device before a sale depends on it.

import { CircleCheck, CircleX, RefreshCw, Stethoscope } from "lucide-react";
import { useState } from "react";
import { product } from "@/base/product";
import { useDates } from "@/domain/dates";
import { deviceId } from "@/domain/device";
import { failureText } from "@/domain/failures";
import { fiscalPath } from "@/domain/fiscal";
import {
  type ConnectionField,
  type CountryRules,
  completeSettings,
  countryRules,
  type DeviceManifest,
  describePath,
  type FiscalDeviceConfig,
  MASTER,
  manifestFor,
  normalisedPath,
  OPERATOR_PASSWORD,
  offeredPaths,
  outsideLimits,
  readFiscalDevice,
} from "@/domain/fiscal-device/configuration";
import { pairedDevicesQuery } from "@/domain/network";
import { change, getSetting, saveSettings, useSetting, useStoredText } from "@/domain/settings";
import { useDraft } from "@/domain/settings-page";
import { venue } from "@/domain/venue/settings";
import { t as translate, useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { venueSettings } from "@/native/settings.gen";
import { buildDriver, type DriverStatus, type FiscalDriver } from "@/services/fiscal-device/driver";
import { fitsFixedPart } from "@/services/fiscal-device/protocol";
import {
  Badge,
  Banner,
  Button,
  confirm,
  DigitsInput,
  FormRow,
  FormSection,
  Input,
  RadioCards,
  Select,
  SwitchRow,
} from "@/ui";
import { deviceEntry, driverTrouble, isOwnerHere, operatorPassword, storeOperatorPassword } from "./active";
import { nativeFiscalPort } from "./port";
import { fiscalFailureText, problemText } from "./problems";

interface FiscalDraft {
  path: string;
  ownerDeviceId: string;
  settings: Record<string, string>;
}

const serialPortsQuery = {
  key: ["serial-ports"],
  read: () => unwrap(commands.listSerialPorts()),
};

const storedPasswordQuery = {
  key: ["fiscal-operator-password"],
  read: async () => (await operatorPassword()) !== undefined,
};

/** What follows a word set apart: a stop or colon that ends its sentence keeps to it, a word keeps its space. */
const spaceBefore = (text: string) => (/^\p{P}/u.test(text) ? text : ` ${text}`);

export function FiscalPage() {
  const t = useT("tessaron.fiscal");
  const country = useSetting(venue.country) || undefined;
  const rules = countryRules(country);
  if (!country)
    return (
      <Banner tone="warn" title={t("no_country_lead")}>
        {t("no_country_body")}
      </Banner>
    );
  if (!rules)
    return (
      <Banner tone="info" title={t("unsupported_title")}>
        {t("unsupported_before")} <strong>{t("unsupported_georgia")}</strong>
        {spaceBefore(t("unsupported_after"))} {t("unsupported_rest")} {t("wrong_country")}
      </Banner>
    );
  return <CountryFiscal rules={rules} />;
}

function CountryFiscal({ rules }: { rules: CountryRules }) {
  const t = useT("tessaron.fiscal");
  const full = useT();
  const dates = useDates();
  const storedPath = normalisedPath(useSetting(fiscalPath), rules.country);
  const storedText = useStoredText(venueSettings.fiscalDevice);
  const storedDevice = readFiscalDevice(storedText);
  const [typedPassword, setTypedPassword] = useState("");
  const [saveError, setSaveError] = useState<string>();
  const passwordStored = useNative(storedPasswordQuery);
  // What the automatic receipts run into on this terminal with the settings as saved.
  const trouble = useNative({
    key: ["fiscal-driver-trouble", storedPath, storedText ?? "", passwordStored.data ?? false],
    read: async () => (await driverTrouble()) ?? null,
  });

  const stored: FiscalDraft = {
    path: storedPath,
    ownerDeviceId: storedDevice?.ownerDeviceId ?? MASTER,
    settings: withoutPassword(storedDevice?.settings ?? {}),
  };
  const { draft, patch, setDraft } = useDraft(stored, {
    label: t("title"),
    problems: (next) =>
      (manifestFor(next.path, rules.country)?.fields ?? [])
        .filter((field) => outsideLimits(field, next.settings[field.key]))
        .map((field) => limitsText(field, full(field.labelKey))),
    async save(next) {
      setSaveError(undefined);
      const manifest = manifestFor(next.path, rules.country);
      const entries = [change(fiscalPath, next.path as never)];
      if (manifest)
        entries.push(
          deviceEntry({ driverId: manifest.id, ownerDeviceId: next.ownerDeviceId, settings: next.settings }),
        );
      try {
        await saveSettings(...entries);
      } catch (error) {
        setSaveError(failureText(error, translate("common.error")));
        throw error;
      }
    },
  });

  const paths = offeredPaths(rules.country);
  const ready = paths.filter((path) => path.ready);
  const pending = paths.filter((path) => !path.ready);
  const on = draft.path !== "none";
  const manifest = manifestFor(draft.path, rules.country);

  async function toggle(next: boolean) {
    if (next) return patch({ path: ready[0]?.path ?? "manual" });
    if (storedPath !== "none" && !(await confirmTurnOff())) return;
    patch({ path: "none" });
  }

  return (
    <div className="flex flex-col gap-6">
      {manifestFor(storedPath, rules.country) && trouble.data && (
        <Banner tone="danger" title={t("not_driven_title")}>
          {asSentence(fiscalFailureText(trouble.data))} {t("not_driven_body")}
        </Banner>
      )}

      <FormSection title={full(rules.authorityKey)} description={t("authority_caption")}>
        <div className="flex flex-col gap-2 px-4 py-3 text-body">
          <p>{full(rules.summaryKey)}</p>
          <p className="text-caption text-fg-muted">{t("disclaimer")}</p>
          <p className="text-caption text-fg-muted">
            {t("assessed", { product: product.shortName, date: dates.calendarDate(rules.assessedOn) })}
          </p>
        </div>
        <SwitchRow
          label={on ? t("switch_on") : t("switch_off")}
          hint={on ? t("switch_hint") : t("switch_hint_off")}
          checked={on}
          onChange={(next) => void toggle(next)}
        />
      </FormSection>

      {on && ready.length > 1 && (
        <FormSection title={t("how_driven")}>
          <div className="px-4 py-3">
            <RadioCards
              aria-label={t("how_driven")}
              value={draft.path}
              onChange={(path) => patch({ path })}
              options={ready.map((path) => ({
                value: path.path,
                label: full(path.labelKey),
                description: full(path.descriptionKey),
              }))}
            />
          </div>
        </FormSection>
      )}

      {on && pending.length > 0 && (
        <FormSection title={t("pending_title")}>
          {pending.map((path) => (
            <FormRow key={path.path} label={full(path.labelKey)} hint={full(path.descriptionKey)}>
              <Badge>{t("pending_badge")}</Badge>
            </FormRow>
          ))}
        </FormSection>
      )}

      {on && storedPath !== "none" && !describePath(storedPath, rules.country).ready && (
        <Banner tone="warn">{t("stored_path_pending")}</Banner>
      )}

      {manifest && (
        <DeviceBlock
          manifest={manifest}
          draft={draft}
          onChange={(next) => setDraft(next)}
          typedPassword={typedPassword}
          onPassword={setTypedPassword}
          passwordStored={passwordStored.data === true}
          onStorePassword={async () => {
            await storeOperatorPassword(typedPassword);
            setTypedPassword("");
            await passwordStored.refetch();
          }}
        />
      )}
      {saveError && <Banner tone="danger">{saveError}</Banner>}
    </div>
  );
}

function limitsText(field: ConnectionField, label: string) {
  return translate("tessaron.fiscal.outside_limits", { field: label, min: field.min, max: field.max });
}

/** A failure's text, which may start in lower case and end without a stop, as a sentence of the page. */
function asSentence(text: string) {
  const sentence = `${text.charAt(0).toUpperCase()}${text.slice(1)}`;
  return /[.!?։。]$/.test(sentence) ? sentence : `${sentence}.`;
}

function withoutPassword(settings: Record<string, string>) {
  const { [OPERATOR_PASSWORD]: _password, ...rest } = settings;
  return rest;
}

/** Asks before sales stop being registered, and says what an open register or today's payments mean. */
async function confirmTurnOff(): Promise<boolean> {
  const t = (key: string) => translate(`tessaron.fiscal.${key}`);
  const warnings: string[] = [];
  try {
    if (await unwrap(commands.getRegister())) warnings.push(t("turn_off_register_open"));
    const date = await unwrap(commands.getBusinessDate());
    const mix = await unwrap(commands.reportPaymentMix({ from: date, to: date }));
    if (mix.some((row) => row.amountMinor !== 0)) warnings.push(t("turn_off_payments_taken"));
  } catch {
    // Without the register's state the dialog still says what stops.
  }
  if (warnings.length) warnings.push(t("turn_off_no_z"));
  return confirm({
    title: t("turn_off_title"),
    description: [t("turn_off_body"), ...warnings].join("\n\n"),
    confirmLabel: t("turn_off"),
    cancelLabel: t("keep_on"),
    destructive: true,
  });
}

interface DeviceBlockProps {
  manifest: DeviceManifest;
  draft: FiscalDraft;
  onChange(next: FiscalDraft): void;
  typedPassword: string;
  onPassword(text: string): void;
  passwordStored: boolean;
  onStorePassword(): Promise<void>;
}

function DeviceBlock({
  manifest,
  draft,
  onChange,
  typedPassword,
  onPassword,
  passwordStored,
  onStorePassword,
}: DeviceBlockProps) {
  const t = useT("tessaron.fiscal");
  const anyText = useT();
  const ports = useNative(serialPortsQuery);
  const devices = useNative(pairedDevicesQuery).data ?? [];
  const ownerHere = isOwnerHere(draft.ownerDeviceId);
  const setSetting = (key: string, value: string) =>
    onChange({ ...draft, settings: { ...draft.settings, [key]: value } });

  const owners = [{ value: MASTER, label: anyText("tessaron.devices.owner_master") }];
  for (const device of devices)
    if (device.role !== "kiosk")
      owners.push({
        value: device.id,
        label: `${device.name}${device.id === deviceId() ? t("this_device") : ""}`,
      });
  if (!owners.some((owner) => owner.value === draft.ownerDeviceId))
    owners.push({ value: draft.ownerDeviceId, label: `${draft.ownerDeviceId}${t("no_longer_paired")}` });
  const ownerLabel =
    owners.find((owner) => owner.value === draft.ownerDeviceId)?.label ?? draft.ownerDeviceId;

  const portOptions = (ports.data ?? []).map((port) => ({
    value: port.path,
    label: [port.path, port.product ?? port.manufacturer].filter(Boolean).join(" — "),
  }));
  const chosenPort = draft.settings.port ?? "";
  if (chosenPort && !portOptions.some((option) => option.value === chosenPort))
    portOptions.push({ value: chosenPort, label: `${chosenPort}${t("port_not_listed")}` });

  return (
    <>
      <FormSection title={anyText(manifest.labelKey)} description={anyText(manifest.summaryKey)}>
        <FormRow label={t("models")}>
          <span className="text-body">{manifest.models.join(", ")}</span>
        </FormRow>
        <FormRow label={t("vendor")}>
          <span className="text-body">{manifest.vendor}</span>
        </FormRow>
      </FormSection>

      <FormSection title={t("connection_title")}>
        <FormRow label={t("driven_by")} hint={t("driven_by_hint")}>
          <Select
            aria-label={t("driven_by")}
            value={draft.ownerDeviceId}
            options={owners}
            onChange={(ownerDeviceId) => onChange({ ...draft, ownerDeviceId })}
          />
        </FormRow>
        {manifest.fields.map((field) => {
          const value = draft.settings[field.key] ?? "";
          const label = anyText(field.labelKey);
          const hint = field.hintKey && anyText(field.hintKey);
          if (field.type === "port")
            return (
              <FormRow key={field.key} label={label} hint={hint}>
                {/* On a phone the port's name takes the line and Scan again goes under it, never off the screen. */}
                <div className="flex min-w-0 flex-wrap items-center gap-2">
                  <Select
                    aria-label={label}
                    className="min-w-48 flex-1"
                    value={chosenPort}
                    placeholder={ports.data?.length === 0 ? t("no_ports") : t("choose_port")}
                    options={portOptions}
                    onChange={(port) => setSetting(field.key, port)}
                  />
                  <Button
                    variant="secondary"
                    icon={RefreshCw}
                    busy={ports.isFetching}
                    onClick={() => void ports.refetch()}
                  >
                    {t("scan_again")}
                  </Button>
                </div>
              </FormRow>
            );
          if (field.type === "secret")
            return (
              <FormRow
                key={field.key}
                label={label}
                hint={[hint, ownerHere && !passwordStored && t("password_not_here")]
                  .filter(Boolean)
                  .join(" ")}
                error={!fitsFixedPart(typedPassword) && t("password_unsendable")}
              >
                {ownerHere ? (
                  <div className="flex items-center gap-2">
                    <Input
                      type="password"
                      autoComplete="off"
                      aria-label={label}
                      placeholder={passwordStored ? t("password_stored") : ""}
                      value={typedPassword}
                      onValueChange={onPassword}
                    />
                    <Button
                      variant="secondary"
                      disabled={!typedPassword || !fitsFixedPart(typedPassword)}
                      onClick={() => void onStorePassword()}
                    >
                      {t("password_keep")}
                    </Button>
                  </div>
                ) : (
                  <span className="text-caption text-fg-muted">
                    {t("password_on_owner", { device: ownerLabel })}
                  </span>
                )}
              </FormRow>
            );
          if (field.type === "select")
            return (
              <FormRow key={field.key} label={label} hint={hint}>
                <Select
                  aria-label={label}
                  value={value || (field.defaultValue ?? "")}
                  options={(field.options ?? []).map((option) => ({
                    value: option.value,
                    label: option.labelKey ? anyText(option.labelKey) : option.value,
                  }))}
                  onChange={(next) => setSetting(field.key, next)}
                />
              </FormRow>
            );
          return (
            <FormRow
              key={field.key}
              label={label}
              hint={hint}
              error={outsideLimits(field, value) && limitsText(field, label)}
            >
              <DigitsInput
                aria-label={label}
                value={value}
                placeholder={field.defaultValue}
                onValueChange={(next) => setSetting(field.key, next)}
              />
            </FormRow>
          );
        })}
      </FormSection>

      <FormSection title={t("capabilities_title")}>
        <FormRow label={t("capability_returns")}>
          <span className="text-body">
            {t(manifest.capabilities.registersReturns ? "yes" : "capability_returns_no")}
          </span>
        </FormRow>
        <FormRow label={t("capability_x_report")}>
          <span className="text-body">{t(manifest.capabilities.xReport ? "yes" : "no")}</span>
        </FormRow>
        <FormRow label={t("capability_drawer")}>
          <span className="text-body">{t(manifest.capabilities.drawer ? "yes" : "no")}</span>
        </FormRow>
        <FormRow label={t("capability_tenders")}>
          <span className="text-body">{t(`tenders_${manifest.capabilities.tenders}`)}</span>
        </FormRow>
      </FormSection>

      <DeviceCheck
        manifest={manifest}
        config={{ driverId: manifest.id, ownerDeviceId: draft.ownerDeviceId, settings: draft.settings }}
        path={draft.path}
        typedPassword={typedPassword}
        passwordStored={passwordStored}
        ownerLabel={ownerLabel}
      />
    </>
  );
}

interface CheckProps {
  manifest: DeviceManifest;
  config: FiscalDeviceConfig;
  path: string;
  typedPassword: string;
  passwordStored: boolean;
  ownerLabel: string;
}

function DeviceCheck({ manifest, config, path, typedPassword, passwordStored, ownerLabel }: CheckProps) {
  const t = useT("tessaron.fiscal");
  const anyText = useT();
  const [asking, setAsking] = useState(false);
  const [answer, setAnswer] = useState<DriverStatus>();
  const ownerHere = isOwnerHere(config.ownerDeviceId);
  const settings = { ...config.settings };
  if (typedPassword || passwordStored) settings[OPERATOR_PASSWORD] = typedPassword || "stored";
  const missing = completeSettings(manifest, settings).missing.map((field) => anyText(field.labelKey));
  const blockedBy = missing.length
    ? t("fill_first", { fields: missing.join(", ") })
    : !fitsFixedPart(typedPassword)
      ? t("password_unsendable")
      : ownerHere
        ? undefined
        : t("ask_from_owner", { device: ownerLabel });

  async function ask() {
    setAsking(true);
    let driver: FiscalDriver | undefined;
    try {
      driver = buildDriver({
        path,
        country: getSetting(venue.country) || undefined,
        device: config,
        password: typedPassword || (await operatorPassword()),
        openPort: nativeFiscalPort,
        labelOf: (key) => translate(key),
      });
      setAnswer(driver ? await driver.status() : undefined);
    } catch {
      setAnswer({ reachable: false, paperOk: false, fiscalMemoryOk: false, fiscalized: false, problems: [] });
    } finally {
      // A port asked by mistake, as a scanner's, is not held; the receipts' driver opens its own again.
      await driver?.device.close().catch(() => undefined);
      setAsking(false);
    }
  }

  return (
    <FormSection title={t("check_title")}>
      <FormRow label={t("check")} hint={blockedBy ?? t("check_hint")}>
        <Button
          icon={Stethoscope}
          disabled={blockedBy !== undefined}
          busy={asking}
          onClick={() => void ask()}
        >
          {t("check_ask")}
        </Button>
      </FormRow>
      {answer && !answer.reachable && (
        <div className="px-4 py-3">
          <Banner tone="danger" icon={CircleX} title={t("check_no_answer")}>
            {t("check_no_answer_advice")}
          </Banner>
        </div>
      )}
      {answer?.reachable && (
        <div className="flex flex-col gap-2 px-4 py-3">
          <Banner
            tone={answer.problems.some((problem) => problem.blocking) ? "warn" : "ok"}
            icon={CircleCheck}
            title={t("check_answered")}
          >
            {answer.identity &&
              t("check_identity", {
                serial: answer.identity.serial,
                firmware: answer.identity.firmware,
                market: answer.identity.market,
              })}
          </Banner>
          {!answer.fiscalized && <Badge tone="warn">{t("check_not_registered")}</Badge>}
          {answer.problems.map((problem) => (
            <div key={problem.code} className="flex items-center gap-2 text-body">
              <Badge tone={problem.blocking ? "danger" : "warn"}>
                {t(problem.blocking ? "stops_sales" : "watch")}
              </Badge>
              <span>{problemText(problem.code)}</span>
            </div>
          ))}
        </div>
      )}
    </FormSection>
  );
}
