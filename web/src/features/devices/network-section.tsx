import { pairedDevicesQuery, saveNetworkSettings } from "@/domain/network";
import { useDraft } from "@/domain/settings-page";
import { usePendingChange } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import type { LanStatus } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { FingerprintText } from "@/parts/fingerprint";
import { Badge, Banner, Button, confirm, FormRow, FormSection, NumberInput, SwitchRow } from "@/ui";
import { addressesToType } from "./facts";

const LOWEST_PORT = 1024;
const HIGHEST_PORT = 65535;

/** Applies a change at once. `pending` is the change while the master is at it. */
const useNetworkChange = () => usePendingChange(saveNetworkSettings);

/** Says why no device can connect although the venue wants them to. */
export function NetworkNotice({ status }: { status: LanStatus }) {
  const t = useT("tessaron.devices");
  const tCommon = useT("common");
  const { pending, apply } = useNetworkChange();
  if (!status.enabled || status.listeningOn !== null) return null;

  const retry = (
    <Button variant="outline" busy={pending !== undefined} onClick={() => apply({})}>
      {tCommon("retry")}
    </Button>
  );
  return (
    <Banner tone="danger" title={t("not_listening")} action={status.error && retry}>
      {status.error ?? t("not_listening_hint")}
    </Banner>
  );
}

function PortRow({ port }: { port: number }) {
  const t = useT("tessaron.devices");
  const isPort = (value: number | null) => value !== null && value >= LOWEST_PORT && value <= HIGHEST_PORT;
  const { draft, setDraft } = useDraft<number | null>(port, {
    label: t("network"),
    problems: (value) => (isPort(value) ? [] : [t("port_problem", { from: LOWEST_PORT, to: HIGHEST_PORT })]),
    save: (value) => saveNetworkSettings({ port: value ?? port }),
  });
  return (
    <FormRow label={t("port")} hint={t("port_hint")}>
      <NumberInput className="w-28" value={draft} onChange={setDraft} />
    </FormRow>
  );
}

function IdentityRows({ status }: { status: LanStatus }) {
  const t = useT("tessaron.devices");
  const addresses = addressesToType(status);
  return (
    <>
      <FormRow label={t("addresses")} hint={t("addresses_hint")}>
        <div dir="ltr" className="select-text text-end font-semibold tabular-nums">
          {addresses.map((address) => (
            <div key={address}>{address}</div>
          ))}
        </div>
        {addresses.length === 0 && <Badge tone="warn">{t("no_address")}</Badge>}
      </FormRow>
      {status.certSha256 && (
        <FormRow label={t("fingerprint")} hint={t("fingerprint_hint")}>
          <FingerprintText
            sha256={status.certSha256}
            className="select-text whitespace-nowrap font-semibold"
          />
        </FormRow>
      )}
    </>
  );
}

export function NetworkSection({ status }: { status: LanStatus }) {
  const t = useT("tessaron.devices");
  const { pending, apply } = useNetworkChange();
  const paired = useNative(pairedDevicesQuery).data ?? [];
  const others = paired.filter(({ role }) => role !== "master" && role !== "agent").length;
  const { enabled, advertise } = { ...status, ...pending };
  const isUnannounced = status.advertise && status.listeningOn !== null && !status.advertising;

  const confirmCuttingOff = () =>
    confirm({
      title: t("switch_off_title"),
      description: t("switch_off_description", { count: others }),
      confirmLabel: t("switch_off"),
      destructive: true,
    });

  async function switchNetwork(on: boolean) {
    if (on || others === 0 || (await confirmCuttingOff())) await apply({ enabled: on });
  }

  return (
    <FormSection title={t("network")}>
      <SwitchRow
        label={t("enabled")}
        hint={status.enabled && !status.answered ? t("enabled_inferred") : t("enabled_hint")}
        checked={enabled}
        disabled={pending !== undefined}
        onChange={switchNetwork}
      />
      {status.enabled && (
        <>
          <SwitchRow
            label={t("advertise")}
            hint={isUnannounced ? t("advertise_failed") : t("advertise_hint")}
            checked={advertise}
            disabled={pending !== undefined}
            onChange={(on) => apply({ advertise: on })}
          />
          <PortRow port={status.port} />
          <IdentityRows status={status} />
        </>
      )}
    </FormSection>
  );
}
