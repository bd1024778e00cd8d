// How the order intake is doing, at the foot of the master's frame: a glyph, its panel, and the alarm that
// sounds while orders cannot arrive, which can be snoozed for half an hour.

import { PackageCheck, PackageX, TriangleAlert } from "lucide-react";
import { useEffect, useEffectEvent, useState } from "react";
import { useDates } from "@/domain/dates";
import { useIsMaster } from "@/domain/device";
import { readBridgeUrl, readVenueMap } from "@/domain/external-order/intake-config";
import { getSetting, storedText, switchSetting } from "@/domain/settings";
import { settingsPath } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { onAnyEvent } from "@/native/events";
import { venueSettings } from "@/native/settings.gen";
import { GlyphPanel } from "@/parts/glyph-panel";
import {
  type HealthSeverity,
  healthIssueText,
  type IntakeHealth,
  intakeHealth,
  worstOf,
} from "@/services/intake/intake-health";
import { nativeIntake } from "@/services/intake/intake-native";
import { windowSignals } from "@/services/intake/intake-signals";
import { intakeStore } from "@/services/intake/intake-store";
import { headlineText, unconfirmedTexts, useListings } from "@/services/intake/listing-rows";
import { headlineOf, type ListingRow, severityOf, tallyOf } from "@/services/intake/listing-status";
import { deviceCredentialStore } from "@/services/order-bridge/device-session";
import { Button, cn, frameItemClass, TONE_TEXT, Tooltip } from "@/ui";

const HEALTH_EVERY_MS = 60_000;
const ALERT_AFTER_MS = 30_000;
const ALERT_CHECK_MS = 5_000;
const ALERT_EVERY_MS = 30_000;
const SNOOZE_MS = 30 * 60_000;

const intakeOn = switchSetting(venueSettings.intakeEnabled);
const signals = windowSignals(nativeIntake);

const LOOKS = {
  ok: { icon: PackageCheck, className: TONE_TEXT.ok },
  warn: { icon: TriangleAlert, className: TONE_TEXT.warn },
  error: { icon: PackageX, className: TONE_TEXT.danger },
};

/** Reads what the health is made of; the store's part is read as it is now. */
async function readHealth(isMaster: boolean): Promise<IntakeHealth & { alerting: boolean }> {
  const enabled = getSetting(intakeOn);
  const baseUrl = readBridgeUrl(storedText(venueSettings.intakeBridge));
  const venueMap = readVenueMap(storedText(venueSettings.intakeVenueMap));
  const enrolled = (await deviceCredentialStore.load()) !== undefined;
  const state = intakeStore.get();
  const health = intakeHealth({ enabled, isMaster, baseUrl, venueMap, enrolled, state });
  // Orders cannot arrive: some mapped listing's stream is not live, or nothing is mapped.
  const streams = venueMap.map((row) => state.streams[row.bridgeVenueId]);
  const alerting =
    enabled &&
    baseUrl !== "" &&
    enrolled &&
    (venueMap.length === 0 || streams.some((stream) => stream !== "live"));
  return { ...health, alerting };
}

/** The health, recomputed after mount, every minute, on a settings change and as the streams change. */
function useIntakeHealth() {
  const isMaster = useIsMaster();
  const [health, setHealth] = useState<Awaited<ReturnType<typeof readHealth>>>();
  const streams = intakeStore.use((state) => state.streams);
  const rejected = intakeStore.use((state) => state.credentialRejected);
  const read = useEffectEvent(() => {
    void readHealth(isMaster).then(setHealth);
  });
  // biome-ignore lint/correctness/useExhaustiveDependencies: the streams and the refusal are what it follows
  useEffect(() => {
    queueMicrotask(read);
  }, [streams, rejected, isMaster]);
  useEffect(() => {
    const timer = setInterval(read, HEALTH_EVERY_MS);
    const stop = onAnyEvent((event) => {
      if (!event || event.type === "config.updated") read();
    });
    return () => {
      clearInterval(timer);
      stop();
    };
  }, []);
  return health;
}

export interface GlyphLook {
  severity: HealthSeverity;
  /** Open and total listings, when there are any. */
  count: { open: number; total: number } | undefined;
  /** The listing line, then those never reported and those unconfirmed. */
  lines: string[];
  /** Nothing to report: no issue, and every listing's openness confirmed. */
  allLive: boolean;
}

/** The health's severity with the listings' verdicts, and the lines that say how the listings stand. */
export function glyphLook(health: IntakeHealth, rows: readonly Pick<ListingRow, "state">[]): GlyphLook {
  const tally = tallyOf(rows);
  const listings = severityOf(tally);
  const severity = worstOf([health.severity, listings === "danger" ? "error" : listings]);
  if (tally.total === 0)
    return { severity, count: undefined, lines: [], allLive: health.issues.length === 0 };
  const headline = headlineOf(tally);
  const unconfirmed = unconfirmedTexts(tally, headline);
  return {
    severity,
    count: { open: tally.open, total: tally.total },
    lines: [headlineText(headline), ...unconfirmed],
    allLive: health.issues.length === 0 && tally.unknown + tally.stale === 0,
  };
}

export interface AlarmMoment {
  /** When orders stopped being able to arrive; none while they can. */
  sinceMs: number | undefined;
  snoozedUntilMs: number | undefined;
  lastSoundMs: number;
  nowMs: number;
}

/** The alarm sounds from 30 s into the condition, at most every 30 s, and not while snoozed. */
export function alarmDue({ sinceMs, snoozedUntilMs, lastSoundMs, nowMs }: AlarmMoment): boolean {
  if (sinceMs === undefined || nowMs - sinceMs < ALERT_AFTER_MS) return false;
  if (snoozedUntilMs !== undefined && snoozedUntilMs > nowMs) return false;
  return nowMs - lastSoundMs >= ALERT_EVERY_MS;
}

/** While orders cannot arrive, the alarm sounds every 30 s after the first 30 s, unless snoozed. */
function useDisconnectedAlarm(alerting: boolean) {
  const [since, setSince] = useState<number>();
  const [snoozedUntil, setSnoozedUntil] = useState<number>();
  const [lastSound, setLastSound] = useState(0);
  const [nowMs, setNowMs] = useState(Date.now);
  useEffect(() => {
    setSince(alerting ? (before) => before ?? Date.now() : undefined);
  }, [alerting]);
  const tick = useEffectEvent(() => {
    const now = Date.now();
    setNowMs(now);
    if (snoozedUntil !== undefined && snoozedUntil <= now) setSnoozedUntil(undefined);
    if (!alarmDue({ sinceMs: since, snoozedUntilMs: snoozedUntil, lastSoundMs: lastSound, nowMs: now }))
      return;
    setLastSound(now);
    signals.chime("disconnected");
  });
  useEffect(() => {
    const timer = setInterval(tick, ALERT_CHECK_MS);
    return () => clearInterval(timer);
  }, []);
  const snoozable = since !== undefined && nowMs - since >= ALERT_AFTER_MS;
  const snoozed = snoozedUntil !== undefined && snoozedUntil > nowMs ? snoozedUntil : undefined;
  return { snoozable, snoozed, snooze: () => setSnoozedUntil(Date.now() + SNOOZE_MS) };
}

export function IntakeGlyph() {
  const t = useT("tessaron.shell");
  const dates = useDates();
  const health = useIntakeHealth();
  const alarm = useDisconnectedAlarm(health?.alerting ?? false);
  const { rows } = useListings();
  if (!health?.active) return null;
  const { severity, count, lines, allLive } = glyphLook(health, rows);
  const look = LOOKS[severity];
  const title = [t(`intake_glyph_${severity}`), ...lines].join(" — ");

  return (
    <GlyphPanel
      title={t("intake")}
      settings={{ label: t("intake_open_settings"), path: settingsPath("delivery") }}
      trigger={
        <Tooltip content={title}>
          {/* A line of the frame's column like those around it: the glyph, its name and the listings open; in
              the narrow rail the name goes and the count stands under the glyph. */}
          <button
            type="button"
            aria-label={title}
            className={cn(frameItemClass(), look.className, "narrow:h-auto narrow:flex-col narrow:py-1")}
          >
            <look.icon className="size-5 shrink-0" />
            {/* The count stands at the line's end, or under the name where a word of the name leaves it no room. */}
            <span className="flex min-w-0 flex-1 flex-wrap items-center gap-x-2.5 leading-tight narrow:contents low:leading-[1.1]">
              <span className="grow basis-0 text-balance break-words narrow:sr-only">{t("intake")}</span>
              {count && (
                <span className="ms-auto whitespace-nowrap tabular-nums narrow:ms-0 narrow:text-xs">{`${count.open}/${count.total}`}</span>
              )}
            </span>
          </button>
        </Tooltip>
      }
    >
      <p className={cn("font-semibold", look.className)}>{t(`intake_glyph_${severity}`)}</p>
      {lines.map((line) => (
        <p key={line}>{line}</p>
      ))}
      {allLive && <p>{t("intake_all_live")}</p>}
      {health.issues.length > 0 && (
        <ul className="flex flex-col gap-1.5">
          {health.issues.map((issue) => (
            <li key={issue.key} className={cn(issue.severity === "error" && TONE_TEXT.danger)}>
              {healthIssueText(issue)}
            </li>
          ))}
        </ul>
      )}
      {alarm.snoozable && (
        <Button variant="outline" size="sm" onClick={alarm.snooze}>
          {alarm.snoozed
            ? t("intake_snoozed", { time: dates.time(new Date(alarm.snoozed).toISOString()) })
            : t("intake_snooze")}
        </Button>
      )}
    </GlyphPanel>
  );
}
