import { Check, Pencil, X } from "lucide-react";
import { useState } from "react";
import { useDates } from "@/domain/dates";
import { failureText } from "@/domain/failures";
import { parseDisplayScale, scaleOf } from "@/domain/kiosk-skin";
import { connectedDevicesQuery, pairedDevicesQuery } from "@/domain/network";
import { paymentTerminals } from "@/domain/pricing/terminals";
import { printers } from "@/domain/printing/printers";
import { useSignedInStaff } from "@/domain/session";
import { useSetting, useStoredText } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type DeviceView, textLimits } from "@/native/bindings.gen";
import { type NativeQuery, reload, useNative } from "@/native/query";
import { venueSettings } from "@/native/settings.gen";
import { PageLink } from "@/parts/page-link";
import { Badge, Banner, Card, EmptyState, IconButton, Input, useSingleFlight } from "@/ui";
import { CodeCard } from "./code-card";

const REFRESH_ON = ["device.", "kiosk.maintenance", "config.updated"] as const;

const latestQuery: NativeQuery<Map<string, { action: string; occurredAt: string }>> = {
  key: ["kioskMaintenanceLatest"],
  read: async () =>
    new Map((await unwrap(commands.getKioskMaintenanceLatest())).map((row) => [row.deviceId, row])),
  reloadOn: REFRESH_ON,
};

const IN_MAINTENANCE = new Set(["unlocked", "left_kiosk_mode"]);

/** Whether another kiosk goes by the same name, compared without case. */
function sharesName(kiosk: DeviceView, kiosks: readonly DeviceView[]): boolean {
  const name = kiosk.name.trim().toLocaleLowerCase();
  return kiosks.some((other) => other.id !== kiosk.id && other.name.trim().toLocaleLowerCase() === name);
}

function Rename({ kiosk, onDone }: { kiosk: DeviceView; onDone(): void }) {
  const t = useT("tessaron.kiosk_settings");
  const staff = useSignedInStaff();
  const [name, setName] = useState(kiosk.name);
  const [error, setError] = useState<string>();
  const { run, running } = useSingleFlight();
  const save = () =>
    run("rename", async () => {
      try {
        await unwrap(
          commands.renameDevice({ deviceId: kiosk.id, name: name.trim(), actorStaffId: staff?.id ?? "" }),
        );
        await reload(pairedDevicesQuery.key);
        onDone();
      } catch (failure) {
        setError(failureText(failure, t("rename_failed")));
      }
    });
  return (
    <div className="flex flex-col gap-1">
      <div className="flex items-center gap-2">
        <Input
          aria-label={t("kiosk_name")}
          limit={textLimits.deviceName}
          value={name}
          onValueChange={setName}
          onKeyDown={(event) => event.key === "Enter" && save()}
        />
        <IconButton icon={Check} label={t("rename_save")} busy={running === "rename"} onClick={save} />
        <IconButton icon={X} label={t("rename_cancel")} onClick={onDone} />
      </div>
      {error && <p className="text-caption text-status-danger-fg">{error}</p>}
    </div>
  );
}

function KioskRow({ kiosk, kiosks }: { kiosk: DeviceView; kiosks: DeviceView[] }) {
  const t = useT("tessaron.kiosk_settings");
  const dates = useDates();
  const { viewOnly } = usePageAccess();
  const [renaming, setRenaming] = useState(false);
  const connected = useNative({ ...connectedDevicesQuery }).data?.some(
    ({ deviceId }) => deviceId === kiosk.id,
  );
  const latest = useNative(latestQuery).data?.get(kiosk.id);
  const printer = useSetting(printers).find(({ ownerDeviceId }) => ownerDeviceId === kiosk.id);
  const terminal = useSetting(paymentTerminals).find(({ ownerDeviceId }) => ownerDeviceId === kiosk.id);
  const scale = scaleOf(parseDisplayScale(useStoredText(venueSettings.kioskDisplayScale)), kiosk.id);
  return (
    <Card className="flex flex-col gap-3 p-4" data-kiosk-row={kiosk.id}>
      <div className="flex flex-wrap items-center justify-between gap-2">
        {renaming ? (
          <Rename kiosk={kiosk} onDone={() => setRenaming(false)} />
        ) : (
          <div className="flex min-w-0 items-center gap-2">
            <h3 className="truncate font-semibold">{kiosk.name}</h3>
            {!viewOnly && <IconButton icon={Pencil} label={t("rename")} onClick={() => setRenaming(true)} />}
          </div>
        )}
        <div className="flex flex-wrap gap-2">
          {latest && IN_MAINTENANCE.has(latest.action) && <Badge tone="warn">{t("in_maintenance")}</Badge>}
          <Badge tone={connected ? "ok" : "neutral"} dot>
            {t(connected ? "connected" : "not_connected")}
          </Badge>
        </div>
      </div>
      {sharesName(kiosk, kiosks) && <Banner tone="warn">{t("name_shared")}</Banner>}
      <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-body">
        <dt className="text-fg-muted">{t("printer")}</dt>
        <dd>{printer?.name ?? t("none")}</dd>
        <dt className="text-fg-muted">{t("terminal")}</dt>
        <dd>{terminal?.label || (terminal ? terminal.id : t("none"))}</dd>
        <dt className="text-fg-muted">{t("last_maintenance")}</dt>
        <dd>
          {latest
            ? `${t(`action_${latest.action}`, { defaultValue: latest.action })} · ${dates.dateTime(latest.occurredAt)}`
            : t("never")}
        </dd>
        <dt className="text-fg-muted">{t("display_scale")}</dt>
        <dd className="tabular-nums">{scale} %</dd>
      </dl>
    </Card>
  );
}

export function KiosksTab() {
  const t = useT("tessaron.kiosk_settings");
  const devices = useNative({ ...pairedDevicesQuery, reloadOn: REFRESH_ON }).data;
  const kiosks = (devices ?? []).filter(({ role, active }) => role === "kiosk" && active);
  return (
    <div className="flex flex-col gap-4">
      {kiosks.length === 0 ? (
        <EmptyState title={t("no_kiosks")} description={t("no_kiosks_hint")} />
      ) : (
        kiosks.map((kiosk) => <KioskRow key={kiosk.id} kiosk={kiosk} kiosks={kiosks} />)
      )}
      <div className="flex flex-wrap gap-2">
        <PageLink page="printers">{t("to_printers")}</PageLink>
        <PageLink page="payments">{t("to_terminals")}</PageLink>
        <PageLink page="devices">{t("to_devices")}</PageLink>
      </div>
      <CodeCard />
    </div>
  );
}
