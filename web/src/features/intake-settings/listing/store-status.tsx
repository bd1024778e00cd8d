import { useState } from "react";
import { useBusinessDate } from "@/domain/business-date";
import { DAY_MS, MINUTES_PER_DAY } from "@/domain/calendar";
import { useNow } from "@/domain/dates";
import { isInHours } from "@/domain/external-order/listing-hours";
import { platformLabel } from "@/domain/external-order/platform-label";
import { instantOf, wallClockAt } from "@/domain/external-order/zone-clock";
import { failureText } from "@/domain/failures";
import { useT } from "@/i18n";
import { getItem, setItem } from "@/native/store";
import type { ListingRow } from "@/services/intake/listing-status";
import { DISMISSED_ENTRY, DISMISSED_EVENT, readDismissed } from "@/services/intake/open-check";
import { Banner, Button, Field, Input, Modal, RadioCards, Select } from "@/ui";
import { ErrorBlock } from "../error-block";
import { type ClosureReason, type StoreStatusRequest, setStoreStatus } from "../listing-calls";
import { PortalNote } from "./portal-note";
import type { ListingPart, ListingView } from "./use-listing";

const REASONS: ClosureReason[] = [
  "too_busy",
  "kitchen_overloaded",
  "technical_problem",
  "menu_update",
  "bad_weather",
  "holiday",
  "other",
];

/** Keeps or lifts a listing's "Not today" of the open check, and tells every open check. */
async function setOpenCheckDismissal(key: string, businessDate: string | undefined) {
  const dismissed = readDismissed(await getItem(DISMISSED_ENTRY));
  if (businessDate) dismissed[key] = businessDate;
  else delete dismissed[key];
  await setItem(DISMISSED_ENTRY, dismissed);
  window.dispatchEvent(new Event(DISMISSED_EVENT));
}

/** The platform's last word within a day, from a query or a push; none otherwise. */
function reportedNow(row: ListingRow, nowMs: number): "open" | "closed" | undefined {
  const { reported } = row;
  if (reported.source !== "queried" && reported.source !== "push") return undefined;
  const asOf = reported.asOf === null ? Number.NaN : Date.parse(reported.asOf);
  if (!(nowMs - asOf <= DAY_MS) || reported.verdict === "unknown") return undefined;
  return reported.verdict;
}

export function isOutsideHours(row: ListingRow, nowMs: number): boolean {
  if (!row.hours || row.hours.intervals.length === 0) return false;
  const clock = wallClockAt(row.zone, nowMs);
  return !isInHours(row.hours.intervals, clock.weekday * MINUTES_PER_DAY + clock.minute);
}

/** The instant a "Closed until" box's date and time stand for on the clock of `zone`; NaN for none or no such time. */
function untilInstant(zone: string | undefined, value: string): number {
  const match = /^(\d{4}-\d{2}-\d{2})T(\d{2}):(\d{2})/.exec(value);
  if (!match) return Number.NaN;
  const [, date = "", hours, minutes] = match;
  return instantOf(zone, date, Number(hours) * 60 + Number(minutes));
}

type Outcome = { tone: "ok" | "warn"; text: string } | { refused: string };

export function PauseDialog({
  view,
  onPaused,
  onClose,
}: {
  view: ListingView;
  /** Answers the refusal, if any. */
  onPaused(request: StoreStatusRequest): Promise<string | undefined>;
  onClose(): void;
}) {
  const t = useT("tessaron.intake_settings");
  const { row, details } = view;
  const name = platformLabel(row.platform);
  const durations = row.listing.closureDurations as ("today" | "until" | "indefinite")[];
  const [duration, setDuration] = useState(durations[0] ?? "today");
  const [until, setUntil] = useState("");
  const [reason, setReason] = useState<ClosureReason>("too_busy");
  const [busy, setBusy] = useState(false);
  const [refused, setRefused] = useState<string>();
  // The box shows the listing's clock, as its hours do, whatever zone the device is set to.
  const untilMs = untilInstant(row.zone, until);
  const ready = duration !== "until" || Number.isFinite(untilMs);

  async function pause() {
    const why = details.supportsCloseReason ? { reason } : {};
    const request: StoreStatusRequest =
      duration === "until"
        ? { state: "closed", duration, until: new Date(untilMs).toISOString(), ...why }
        : { state: "closed", duration, ...why };
    setBusy(true);
    setRefused(await onPaused(request));
    setBusy(false);
  }

  return (
    <Modal
      title={t("pause_title", { platform: name })}
      description={t("pause_lead", { platform: name })}
      onClose={onClose}
      footer={
        <Button disabled={!ready} busy={busy} onClick={() => void pause()}>
          {t("pause")}
        </Button>
      }
    >
      <div className="flex flex-col gap-4">
        <Field label={t("pause_for")}>
          <RadioCards
            value={duration}
            onChange={setDuration}
            options={durations.map((value) => ({ value, label: t(`duration_${value}`) }))}
          />
        </Field>
        {duration === "until" && (
          <Field label={t("closed_until")}>
            <Input type="datetime-local" value={until} onValueChange={setUntil} />
          </Field>
        )}
        {details.supportsCloseReason && (
          <Field label={t("reason")}>
            <Select
              value={reason}
              onChange={setReason}
              options={REASONS.map((value) => ({ value, label: t(`reason_${value}`) }))}
            />
          </Field>
        )}
        {row.platform === "glovo" && (
          <p className="text-caption text-fg-muted">{t("glovo_also", { portal: t("glovo_portal") })}</p>
        )}
        {refused && <ErrorBlock title={t("not_accepted")} message={refused} />}
      </div>
    </Modal>
  );
}

/** Pausing and reopening the store on the platform, where the platform lets a terminal do so. */
export function StoreStatus({ view, onHours }: ListingPart & { onHours(): void }) {
  const t = useT("tessaron.intake_settings");
  const { row } = view;
  const name = platformLabel(row.platform);
  const nowMs = useNow(60_000);
  const businessDate = useBusinessDate();
  const [pausing, setPausing] = useState(false);
  const [busy, setBusy] = useState(false);
  const [outcome, setOutcome] = useState<Outcome>();
  const durations = row.listing.closureDurations;

  if (durations.length === 0) {
    return <PortalNote platform={row.platform}>{t("cannot_close", { platform: name })}</PortalNote>;
  }

  const reported = reportedNow(row, nowMs);
  const outside = isOutsideHours(row, nowMs);

  async function send(request: StoreStatusRequest): Promise<string | undefined> {
    setOutcome(undefined);
    try {
      await view.call((client, platform) => setStoreStatus(client, platform, request));
    } catch (error) {
      const refused = failureText(error);
      if (request.state === "open") setOutcome({ refused });
      return refused;
    }
    const opened = request.state === "open";
    await setOpenCheckDismissal(row.key, opened ? undefined : businessDate);
    setPausing(false);
    const refreshed = await view.refresh().catch(() => false);
    setOutcome(
      refreshed
        ? { tone: "ok", text: t(opened ? "reopen_accepted" : "paused_done") }
        : { tone: "warn", text: t("accepted_not_refreshed") },
    );
    return undefined;
  }

  return (
    <div className="flex flex-col gap-3">
      {outside && (
        <Banner
          tone="info"
          title={t("outside_hours")}
          action={
            <Button variant="outline" onClick={onHours}>
              {t("tab_hours")}
            </Button>
          }
        >
          {t("outside_hours_hint")}
        </Banner>
      )}
      <div className="flex flex-wrap gap-2">
        {reported !== "open" && (
          <Button
            variant="outline"
            busy={busy}
            onClick={async () => {
              setBusy(true);
              await send({ state: "open" });
              setBusy(false);
            }}
          >
            {outside ? t("resume_for_hours") : t("reopen")}
          </Button>
        )}
        {reported !== "closed" && (
          <Button variant="outline" onClick={() => setPausing(true)}>
            {t("pause")}
          </Button>
        )}
      </div>
      {reported !== "closed" && (
        <p className="text-caption text-fg-muted">
          {durations.length === 1 && durations[0] === "indefinite"
            ? t("pause_note_indefinite")
            : t("pause_note")}
        </p>
      )}
      {outcome && "refused" in outcome && <ErrorBlock title={t("not_accepted")} message={outcome.refused} />}
      {outcome && "text" in outcome && <Banner tone={outcome.tone}>{outcome.text}</Banner>}
      {pausing && <PauseDialog view={view} onPaused={send} onClose={() => setPausing(false)} />}
    </div>
  );
}
