// The kiosk's own menu for staff at the stand, behind a code pad and the device's maintenance door.

import {
  Delete,
  Download,
  LockKeyhole,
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
import { type ReactNode, useEffect, useEffectEvent, useRef, useState } from "react";
import { failureText } from "@/domain/failures";
import { shortFingerprint } from "@/domain/fingerprint";
import { services } from "@/domain/services";
import { updater } from "@/domain/update/native";
import { useT } from "@/i18n";
import { commands, type DeviceProfile, type KioskMaintenanceAction } from "@/native/bindings.gen";
import { resetDevice } from "@/native/lifecycle";
import { logger } from "@/native/log";
import { Button, cn, Spinner, useArmed } from "@/ui";
import { door, type KioskDeviceFacts, type KioskPower } from "./door";
import type { SendRecord } from "./records";
import { recordMaintenance } from "./records";

export type Stage = "pad" | "menu" | "left";

const LIMITS_MS: Record<Stage, number> = { pad: 10_000, menu: 60_000, left: 600_000 };
const MAX_DIGITS = 8;

interface OverlayProps {
  profile: DeviceProfile | undefined;
  live: boolean;
  send: SendRecord;
  onClosed(): void;
}

/** Drawn over the guest screen from the moment the hidden corner is tapped until it closes again. */
export function MaintenanceOverlay({ profile, live, send, onClosed }: OverlayProps) {
  const [stage, setStage] = useState<Stage>("pad");
  const [busy, setBusy] = useState(false);
  const record = (action: KioskMaintenanceAction) => recordMaintenance(action, send);

  // The overlay closes once, however many taps or timer ticks ask while the re-lock is under way.
  const closing = useRef(false);
  const close = useEffectEvent(async (from: Stage) => {
    if (closing.current) return;
    closing.current = true;
    await door.engage().catch((error) => logger.warn("kiosk: could not re-lock", error));
    if (from !== "pad") void record("back_to_ordering");
    onClosed();
  });

  // Left alone, each stage closes by itself; a running act holds the timer.
  const touchedAt = useRef(Date.now());
  useEffect(() => {
    if (busy) return;
    touchedAt.current = Date.now();
    const touched = () => {
      touchedAt.current = Date.now();
    };
    window.addEventListener("pointerdown", touched, { capture: true });
    const timer = setInterval(() => {
      if (Date.now() - touchedAt.current >= LIMITS_MS[stage]) void close(stage);
    }, 250);
    return () => {
      clearInterval(timer);
      window.removeEventListener("pointerdown", touched, { capture: true });
    };
  }, [stage, busy]);

  return (
    <div className="fixed inset-0 z-50 flex overflow-y-auto bg-app-bg/95 p-6 text-fg backdrop-blur-sm narrow:p-3">
      <div className="m-auto w-full max-w-3xl">
        {stage === "pad" && (
          <CodePad
            busy={busy}
            setBusy={setBusy}
            onOpened={() => {
              void record("unlocked");
              setStage("menu");
            }}
            onLockedOut={() => void record("locked_out")}
            onCancel={() => void close("pad")}
          />
        )}
        {stage === "menu" && (
          <MaintenanceMenu
            profile={profile}
            live={live}
            busy={busy}
            setBusy={setBusy}
            record={record}
            onBack={() => void close("menu")}
            onLeft={() => setStage("left")}
          />
        )}
        {stage === "left" && <LeftStage onBack={() => void close("left")} />}
      </div>
    </div>
  );
}

function Panel({ children, className }: { children: ReactNode; className?: string }) {
  return <div className={cn("rounded-2xl border bg-surface p-6 shadow-overlay", className)}>{children}</div>;
}

interface PadProps {
  busy: boolean;
  setBusy(busy: boolean): void;
  onOpened(): void;
  onLockedOut(): void;
  onCancel(): void;
}

function CodePad({ busy, setBusy, onOpened, onLockedOut, onCancel }: PadProps) {
  const t = useT("tessaron.kiosk_door");
  const [digits, setDigits] = useState("");
  const [message, setMessage] = useState<string>();
  const minutes = (seconds: number) => Math.max(1, Math.ceil(seconds / 60));

  const enter = async () => {
    const code = digits;
    setDigits("");
    setBusy(true);
    try {
      const outcome = await door.open(code);
      if (outcome.kind === "opened") return onOpened();
      if (outcome.kind === "noCode") return setMessage(t("no_code"));
      if (outcome.kind === "shut") return setMessage(t("shut", { count: minutes(outcome.secondsLeft) }));
      if (outcome.shutForSecs === null) return setMessage(t("wrong"));
      onLockedOut();
      setMessage(t("shut", { count: minutes(outcome.shutForSecs) }));
    } catch (error) {
      logger.warn("kiosk: the door check failed", error);
      setMessage(t("check_failed"));
    } finally {
      setBusy(false);
    }
  };

  const press = (key: string) => {
    setMessage(undefined);
    if (digits.length < MAX_DIGITS) setDigits(digits + key);
  };
  return (
    <Panel className="mx-auto flex max-w-sm flex-col items-center gap-5">
      <LockKeyhole className="size-9 text-primary" />
      <h1 className="font-bold text-title">{t("staff_only")}</h1>
      <div
        role="status"
        aria-label={t("typed_digits", { count: digits.length })}
        className="flex h-8 items-center gap-3"
      >
        {digits.length === 0 && <span className="text-fg-subtle text-title">—</span>}
        {Array.from(digits, (_, position) => (
          // biome-ignore lint/suspicious/noArrayIndexKey: a dot is nothing but its position
          <span key={position} className="size-3.5 rounded-full bg-fg" />
        ))}
      </div>
      {message && (
        <p role="alert" className="text-balance text-center font-semibold text-status-danger-fg">
          {message}
        </p>
      )}
      <div className="grid w-full grid-cols-3 gap-2">
        {["1", "2", "3", "4", "5", "6", "7", "8", "9"].map((key) => (
          <PadKey key={key} disabled={busy} onPress={() => press(key)}>
            {key}
          </PadKey>
        ))}
        <PadKey
          label={t("delete")}
          disabled={busy || digits.length === 0}
          onPress={() => setDigits(digits.slice(0, -1))}
        >
          <Delete className="size-6" />
        </PadKey>
        <PadKey disabled={busy} onPress={() => press("0")}>
          0
        </PadKey>
        <span />
      </div>
      <div className="flex w-full gap-2">
        <Button variant="outline" size="lg" className="flex-1" disabled={busy} onClick={onCancel}>
          {t("cancel")}
        </Button>
        {(digits.length > 0 || busy) && (
          <Button size="lg" className="flex-1" busy={busy} onClick={() => void enter()}>
            {busy ? t("checking") : t("enter")}
          </Button>
        )}
      </div>
    </Panel>
  );
}

function PadKey({
  children,
  label,
  disabled,
  onPress,
}: {
  children: ReactNode;
  label?: string;
  disabled?: boolean;
  onPress(): void;
}) {
  return (
    <button
      type="button"
      aria-label={label}
      disabled={disabled}
      className="grid h-16 place-items-center rounded-xl border bg-surface-elevated font-bold text-2xl shadow-card active:scale-[0.97] disabled:opacity-50"
      onClick={onPress}
    >
      {children}
    </button>
  );
}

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

function MaintenanceMenu({ profile, live, busy, setBusy, record, onBack, onLeft }: MenuProps) {
  const t = useT("tessaron.kiosk_door");
  const [facts, setFacts] = useState<KioskDeviceFacts>();
  const [result, setResult] = useState<string>();
  /** The newer version that the last check found, if any. */
  const [offered, setOffered] = useState<string>();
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
      const answer = await updater
        .check(null)
        .catch((error: unknown) => ({ status: "error" as const, error: String(error) }));
      if (answer.status === "error") {
        logger.warn("kiosk: the update check failed", answer.error);
        return t("update_unreachable");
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
        {offered ? (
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

function LeftStage({ onBack }: { onBack(): void }) {
  const t = useT("tessaron.kiosk_door");
  return (
    <Panel className="mx-auto flex max-w-lg flex-col items-center gap-5 text-center">
      <LogOut className="size-9 text-primary" />
      <h1 className="font-bold text-title">{t("in_maintenance")}</h1>
      <p className="text-balance text-fg-muted">{t("left_body")}</p>
      <Button size="xl" onClick={onBack}>
        {t("back_to_ordering")}
      </Button>
    </Panel>
  );
}
