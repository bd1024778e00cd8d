// One camera source: its kind and fields, this device's secret for it, its connection test and the cameras it
// lists. Edits stay on the page until the next test saves them; the secret is kept on this device at once.

import { useEffect, useState } from "react";
import {
  fieldValue,
  missingFields,
  PROVIDER_KINDS,
  type ProviderField,
  providerKind,
} from "@/domain/cameras/providers/kinds";
import { canonicalAddress, parseRtspAddress } from "@/domain/cameras/providers/rtsp-address";
import { splitUserInfo } from "@/domain/cameras/providers/user-info";
import { providerSecret } from "@/domain/cameras/secrets";
import type { CameraEntry, CameraProvider } from "@/domain/cameras/settings";
import { failureText } from "@/domain/failures";
import { useT } from "@/i18n";
import {
  adapterOf,
  type CameraInfo,
  type ConnectResult,
  type ProviderAdapter,
} from "@/services/cameras/adapter";
import { Button, Card, Checkbox, ConfirmButton, Field, Input, Select } from "@/ui";
import { ListedCamera } from "./listed-camera";
import { SecretField } from "./secret-field";

/** What the master may do with a source beyond keeping its secret: edit it and list its cameras in the venue. */
export interface VenueEdits {
  registry: readonly CameraEntry[];
  areasListId: string;
  onChange(provider: CameraProvider): void;
  /** Saves every source as the page shows it. Throws when that is refused. */
  onSaveProviders(): Promise<void>;
  onRemove(): void;
  onAddCamera(camera: CameraInfo): void;
  onRemoveCamera(entry: CameraEntry): void;
  onArea(entry: CameraEntry, area: string): Promise<unknown>;
}

interface ProviderCardProps {
  provider: CameraProvider;
  /** This device's secret for it, masked. */
  savedSecret: string | undefined;
  /** Keeps the secret on this device. Throws the store's words. */
  onSecret(secret: string): Promise<void>;
  /** None on a device that keeps only its own secret for the source. */
  venue?: VenueEdits;
}

const ADDRESS_FIELDS = new Set(["url", "snapshotUrl"]);

function withField(provider: CameraProvider, key: string, value: string): CameraProvider {
  return key === "host"
    ? { ...provider, host: value }
    : { ...provider, settings: { ...provider.settings, [key]: value } };
}

export function ProviderCard(props: ProviderCardProps) {
  const { provider, savedSecret, venue } = props;
  const onChange = (changed: CameraProvider) => {
    if (changed.settings.url !== provider.settings.url) setAddressProblem(undefined);
    venue?.onChange(changed);
  };
  const t = useT("tessaron.cameras");
  const tRoot = useT();
  const kind = providerKind(provider.type);
  const [typed, setTyped] = useState("");
  /** Why the stream address cannot be tried, told beside it after a test, until it is edited. */
  const [addressProblem, setAddressProblem] = useState<string>();
  const [busy, setBusy] = useState(false);
  const [status, setStatus] = useState<ConnectResult>();
  const [listProblem, setListProblem] = useState<string>();
  const [cameras, setCameras] = useState<CameraInfo[]>();
  const [stills, setStills] = useState<Record<string, string>>({});
  const missing = missingFields(provider);

  // A source whose secret this device keeps is tried once, quietly: only a failure is told.
  // biome-ignore lint/correctness/useExhaustiveDependencies: once, as the page opens
  useEffect(() => {
    if (!savedSecret) return;
    let current = true;
    void connectWith(provider).then((result) => current && !result.ok && setStatus(result));
    return () => {
      current = false;
    };
  }, []);

  async function connectWith(shown: CameraProvider): Promise<ConnectResult & { adapter?: ProviderAdapter }> {
    const adapter = adapterOf(shown, await providerSecret(shown.id));
    if (!adapter) return { ok: false, message: t("settings_no_provider", { type: shown.type }) };
    try {
      return { ...(await adapter.connect()), adapter };
    } catch (error) {
      return { ok: false, message: failureText(error, t("settings_connection_failed")) };
    }
  }

  async function list(adapter: ProviderAdapter) {
    setListProblem(undefined);
    let listed: CameraInfo[];
    try {
      listed = await adapter.listCameras();
    } catch {
      setListProblem(t("settings_list_failed"));
      return;
    }
    setCameras(listed);
    for (const camera of listed) {
      const still = await adapter.snapshot(camera.id).catch(() => undefined);
      if (still) setStills((shown) => ({ ...shown, [camera.id]: still.dataUri }));
    }
  }

  async function test() {
    setBusy(true);
    setStatus(undefined);
    setListProblem(undefined);
    try {
      if (typed.trim()) {
        try {
          await props.onSecret(typed.trim());
          setTyped("");
        } catch (error) {
          setStatus({ ok: false, message: t("settings_secret_failed", { message: failureText(error) }) });
          return;
        }
      }
      if (venue) await venue.onSaveProviders().catch(() => undefined);
      const { adapter, ...result } = await connectWith(provider);
      const url = provider.settings.url?.trim() ?? "";
      // A stream address that is no address is the field's fault, and told there.
      if (!result.ok && provider.type === "rtsp" && url && !parseRtspAddress(url)) {
        setAddressProblem(result.message);
        return;
      }
      setStatus(result);
      if (result.ok && adapter) await list(adapter);
    } finally {
      setBusy(false);
    }
  }

  /** Takes the user name and password out of an address that was pasted or left, keeping the password here. */
  function takeAddress(field: string, text: string) {
    const rtsp = field === "url" ? parseRtspAddress(text) : undefined;
    const split = splitUserInfo(text);
    const username = rtsp ? rtsp.username : split.username;
    const password = rtsp ? rtsp.password : split.password;
    if (!username && !password) return onChange(withField(provider, field, text));
    let next = withField(provider, field, rtsp ? canonicalAddress(rtsp) : split.address);
    if (username && (field === "url" || !provider.settings.username?.trim()))
      next = withField(next, "username", username);
    onChange(next);
    if (password && (field === "url" || !savedSecret))
      props
        .onSecret(password)
        .catch((error: unknown) =>
          setStatus({ ok: false, message: t("settings_secret_failed", { message: failureText(error) }) }),
        );
  }

  function fieldInput(field: ProviderField) {
    const label = tRoot(field.labelKey);
    const hint = field.helpKey ? tRoot(field.helpKey) : undefined;
    if (field.secret)
      return (
        <SecretField
          key={field.key}
          label={label}
          hint={hint}
          saved={savedSecret}
          typed={typed}
          onType={setTyped}
          onSave={props.onSecret}
          disabled={busy}
        />
      );
    if (!venue) return null;
    const value = fieldValue(provider, field.key);
    const isAddress = ADDRESS_FIELDS.has(field.key);
    const problem = field.key === "url" ? addressProblem : undefined;
    return (
      <Field
        key={field.key}
        label={label}
        hint={hint}
        error={problem}
        className={isAddress ? "sm:col-span-2" : undefined}
      >
        <Input
          value={value}
          inputMode={isAddress ? "url" : undefined}
          onValueChange={(text) =>
            // A paste arrives whole; letters typed one by one are split only once the field is left.
            isAddress && text.length - value.length > 1
              ? takeAddress(field.key, text)
              : onChange(withField(provider, field.key, text))
          }
          onBlur={isAddress ? (event) => takeAddress(field.key, event.currentTarget.value) : undefined}
        />
      </Field>
    );
  }

  const typeOptions = [
    ...PROVIDER_KINDS.map((each) => ({ value: each.type as string, label: tRoot(each.labelKey) })),
    ...(kind ? [] : [{ value: provider.type, label: provider.type || "—" }]),
  ];
  const fillIn = missing.map((field) => tRoot(field.labelKey).toLowerCase());
  const fillInText =
    fillIn.length > 1
      ? `${fillIn.slice(0, -1).join(", ")} ${t("settings_and")} ${fillIn.at(-1)}`
      : (fillIn[0] ?? "");
  const registered = (camera: CameraInfo) =>
    venue?.registry.find((entry) => entry.providerId === provider.id && entry.externalId === camera.id);
  const consoleLine =
    status?.ok && status.console
      ? [status.console.name, status.console.version && `Protect ${status.console.version}`]
          .filter(Boolean)
          .join(" · ")
      : "";

  return (
    <Card className="flex flex-col gap-4 p-4" data-provider={provider.id}>
      {venue ? (
        <div className="flex items-end gap-2 narrow:flex-wrap">
          <Field label={t("settings_type")} className="w-52 narrow:w-full">
            <Select
              options={typeOptions}
              value={provider.type}
              onChange={(type) => onChange({ ...provider, type: String(type) })}
            />
          </Field>
          <Field
            label={t("settings_provider_name")}
            className="min-w-0 flex-1 narrow:w-full narrow:flex-none"
          >
            <Input
              value={provider.name}
              placeholder={t("settings_provider_name_placeholder")}
              onValueChange={(name) => onChange({ ...provider, name })}
            />
          </Field>
          <ConfirmButton variant="ghost" disabled={busy} onConfirm={venue.onRemove}>
            {t("settings_remove_provider")}
          </ConfirmButton>
        </div>
      ) : (
        <div>
          <p className="font-semibold">{provider.name.trim() || t("settings_unnamed")}</p>
          {kind && <p className="text-caption text-fg-muted">{tRoot(kind.labelKey)}</p>}
        </div>
      )}
      {venue && (
        <p className="text-caption text-fg-muted">
          {kind ? tRoot(kind.summaryKey) : t("settings_no_provider", { type: provider.type })}
        </p>
      )}
      {kind && <div className="grid gap-4 sm:grid-cols-2">{kind.fields.map(fieldInput)}</div>}
      {kind && venue && (
        <Checkbox
          label={tRoot(kind.tlsLabelKey)}
          checked={provider.insecureTls}
          onChange={(insecureTls) => onChange({ ...provider, insecureTls })}
        />
      )}
      <div className="flex flex-wrap items-center gap-2">
        <Button variant="outline" busy={busy} disabled={missing.length > 0} onClick={() => void test()}>
          {t("settings_test_connection")}
        </Button>
        {status?.ok && kind?.listsCameras && (
          <Button variant="ghost" disabled={busy} onClick={() => void test()}>
            {t("settings_rescan")}
          </Button>
        )}
        {missing.length > 0 && (
          <span className="text-caption text-fg-muted">
            {t("settings_fill_in_first", { fields: fillInText })}
          </span>
        )}
      </div>
      {(status || listProblem) && (
        <div role="status" className="flex flex-col gap-1 text-caption">
          {status && (
            <p className={status.ok ? "text-status-ok-fg" : "text-status-danger-fg"}>{status.message}</p>
          )}
          {consoleLine && <p className="text-fg-muted">{consoleLine}</p>}
          {listProblem && <p className="text-status-danger-fg">{listProblem}</p>}
        </div>
      )}
      {cameras && cameras.length > 0 && (
        <ul
          aria-label={t("settings_cameras_of", { name: provider.name || tRoot(kind?.labelKey ?? "") })}
          className="divide-y border-t"
        >
          {cameras.map((camera) => {
            const entry = registered(camera);
            return (
              <ListedCamera
                key={camera.id}
                camera={camera}
                still={stills[camera.id]}
                entry={entry}
                areasListId={venue?.areasListId ?? ""}
                disabled={busy}
                onAdd={venue && (() => venue.onAddCamera(camera))}
                onRemove={() => entry && venue?.onRemoveCamera(entry)}
                onArea={(area) => (entry && venue ? venue.onArea(entry, area) : Promise.resolve())}
              />
            );
          })}
        </ul>
      )}
    </Card>
  );
}
