// What staff at the stand may do once the door is open: the device's state, its acts and its power.

import {
  Download,
  LogOut,
  PackageSearch,
  Power,
  Printer,
  RefreshCw,
  RotateCcw,
  ShieldCheck,
  Unplug,
  Wifi,
  WifiOff,
} from "lucide-react";
import { useEffect, useState } from "react";
import { failureText } from "@/domain/failures";
import { shortFingerprint } from "@/domain/fingerprint";
import { services } from "@/domain/services";
import { answeredText, checkFailureOf, failureMessage } from "@/domain/update/check-failure";
import { updater } from "@/domain/update/native";
import { useUpdatePossible } from "@/domain/update/possible";
import { useT } from "@/i18n";
import { settled } from "@/native/answer";
import { commands, type DeviceProfile, type KioskMaintenanceAction } from "@/native/bindings.gen";
import { resetDevice } from "@/native/lifecycle";
import { logger } from "@/native/log";
import { Button, Spinner, useArmed } from "@/ui";
import { door, type KioskDeviceFacts, type KioskPower } from "./door";
import { Panel } from "./panel";

interface MenuProps {
  profile: DeviceProfile | undefined;
  live: boolean;
  busy: boolean;
  setBusy(busy: boolean): void;
  record(action: KioskMaintenanceAction): Promise<unknown>;
  onBack(): void;
  onLeft(): void;
}

const POWER_RECORDS: Record<KioskPower, KioskMaintenanceAction> = {
  restart_app: "restarted_app",
  restart_device: "restarted_device",
  shut_down: "shut_down",
};

export function MaintenanceMenu({ profile, live, busy, setBusy, record, onBack, onLeft }: MenuProps) {
  const t = useT("tessaron.kiosk_door");
  const [facts, setFacts] = useState<KioskDeviceFacts>();
  const [result, setResult] = useState<string>();
  /** The newer version that the last check found, if any. */
  const [offered, setOffered] = useState<string>();
  // A build made without a maker's key has no update to look for.
  const isUpdatePossible = useUpdatePossible();
  useEffect(() => {
    door.facts().then(setFacts, (error) => logger.warn("kiosk: the device's facts could not be read", error));
  }, []);

  const act = async (name: string, work: () => Promise<string | undefined>) => {
    setBusy(true);
    setResult(undefined);
    try {
      setResult(await work());
    } catch (error) {
      logger.warn(`kiosk maintenance: ${name} failed`, error);
      setResult(t("failed"));
    } finally {
      setBusy(false);
    }
  };
  /** An act the operating system or the native side may refuse in words. */
  const refusable = async (work: () => Promise<unknown>) => {
    try {
      await work();
      return undefined;
    } catch (error) {
      return t("failed_detail", { detail: failureText(error) });
    }
  };

  const testPrinter = () =>
    act("test the printer", async () => {
      const printed = await (services.printTestPage.get()?.() ?? Promise.resolve(false));
      if (!printed) return t("no_printer");
      await record("tested_printer");
      return t("test_sent");
    });
  const checkForUpdates = () =>
    act("check for updates", async () => {
      const answer = await settled(updater.check(null));
      if (answer.status === "error") {
        logger.warn("kiosk: the update check failed", answer.error);
        return answeredText(checkFailureOf(failureMessage(answer.error))) ?? t("update_unreachable");
      }
      setOffered(answer.data.available ?? undefined);
      return answer.data.available ? undefined : t("newest");
    });
  // The record goes first: a successful install ends with the app restarting into the new version.
  const installUpdate = () =>
    act("install the update", async () => {
      await record("installed_update");
      const answer = await updater.install();
      if (answer.status === "error") throw answer.error;
      await commands.appRestart();
      return undefined;
    });
  const leave = () =>
    act("leave kiosk mode", async () => {
      const refused = await refusable(door.leave);
      if (refused) return refused;
      await record("left_kiosk_mode");
      onLeft();
      return undefined;
    });
  const power = (action: KioskPower) =>
    act(action, async () => {
      await record(POWER_RECORDS[action]);
      return refusable(() => door.power(action));
    });
  const pairAgain = () =>
    act("pair again", async () => {
      await record("re_paired");
      return refusable(resetDevice);
    });

  const unknown = t("unknown");
  const name = facts?.name ?? profile?.deviceName ?? unknown;
  const connection = [
    [t("master_address"), profile?.masterUrl ?? unknown],
    [
      t("master_fingerprint"),
      profile?.masterCertSha256 ? shortFingerprint(profile.masterCertSha256) : unknown,
    ],
    [t("local_address"), facts?.localAddress ?? unknown],
    [t("app_version"), facts?.appVersion ?? unknown],
    [t("platform"), facts?.platform ?? unknown],
  ];
  return (
    <Panel className="flex flex-col gap-5">
      <header className="flex flex-wrap items-center gap-4">
        <ShieldCheck className="size-9 shrink-0 text-primary" />
        <div>
          <h1 className="font-bold text-title">{t("title")}</h1>
          <p className="text-fg-muted">{name}</p>
        </div>
        <Button size="lg" className="ms-auto" disabled={busy} onClick={onBack}>
          {t("back_to_ordering")}
        </Button>
      </header>

      <section className="grid gap-3 sm:grid-cols-2">
        <Button variant="outline" size="lg" icon={Printer} disabled={busy} onClick={testPrinter}>
          {t("test_printer")}
        </Button>
        {isUpdatePossible === false ? null : offered ? (
          <TwoTap
            icon={Download}
            label={t("install_version", { version: offered })}
            disabled={busy}
            onConfirmed={installUpdate}
          />
        ) : (
          <Button variant="outline" size="lg" icon={PackageSearch} disabled={busy} onClick={checkForUpdates}>
            {t("check_updates")}
          </Button>
        )}
        <div className="flex flex-col gap-1">
          <Button variant="outline" size="lg" icon={LogOut} disabled={busy} onClick={leave}>
            {t("leave")}
          </Button>
          <p className="text-caption text-fg-muted">{t("leave_hint")}</p>
        </div>
      </section>

      <section className="rounded-xl bg-fg/4 p-4">
        <h2 className="mb-2 flex items-center gap-2 font-semibold">
          {live ? (
            <Wifi className="size-5 text-status-ok-fg" />
          ) : (
            <WifiOff className="size-5 text-status-danger-fg" />
          )}
          {t("connection")}: {t(live ? "connected" : "not_connected")}
        </h2>
        <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-caption">
          {connection.map(([label, value]) => (
            <div key={label} className="contents">
              <dt className="text-fg-muted">{label}</dt>
              <dd className="break-all font-mono">{value}</dd>
            </div>
          ))}
        </dl>
      </section>

      <section className="flex flex-col gap-2">
        <h2 className="font-semibold">{t("power")}</h2>
        <div className="grid gap-2 sm:grid-cols-3">
          <TwoTap
            icon={RefreshCw}
            label={t("restart_app")}
            disabled={busy}
            onConfirmed={() => power("restart_app")}
          />
          <TwoTap
            icon={RotateCcw}
            label={t("restart_device")}
            disabled={busy}
            onConfirmed={() => power("restart_device")}
          />
          <TwoTap
            icon={Power}
            label={t("shut_down")}
            disabled={busy}
            onConfirmed={() => power("shut_down")}
          />
        </div>
      </section>

      <section className="flex flex-col gap-1">
        <TwoTap icon={Unplug} label={t("pair_again")} disabled={busy} destructive onConfirmed={pairAgain} />
        <p className="text-caption text-fg-muted">{t("pair_again_hint")}</p>
      </section>

      <p role="status" className="min-h-6 font-semibold">
        {busy ? <Spinner /> : result}
      </p>
    </Panel>
  );
}

/** Acts on a second tap within three seconds; the first only asks for it. */
function TwoTap({
  icon,
  label,
  disabled,
  destructive,
  onConfirmed,
}: {
  icon: typeof Power;
  label: string;
  disabled: boolean;
  destructive?: boolean;
  onConfirmed(): void;
}) {
  const t = useT("tessaron.kiosk_door");
  const [armed, setArmed] = useArmed();
  return (
    <Button
      variant={armed || destructive ? "destructive" : "outline"}
      size="lg"
      icon={icon}
      disabled={disabled}
      onClick={() => {
        if (!armed) return setArmed(true);
        setArmed(false);
        onConfirmed();
      }}
    >
      {armed ? t("tap_again") : label}
    </Button>
  );
}
