import { useMemo, useState } from "react";
import { MINUTES_PER_DAY, timeOf, weekdayName } from "@/domain/calendar";
import { useDates, useNow } from "@/domain/dates";
import { listingKey } from "@/domain/external-order/intake-config";
import {
  intervalsOfRanges,
  intervalsOfWindows,
  sentWeeks,
  type WeekInterval,
} from "@/domain/external-order/listing-hours";
import { platformLabel } from "@/domain/external-order/platform-label";
import { zoneOf } from "@/domain/external-order/zone-clock";
import { failureText, showFailure } from "@/domain/failures";
import { asFields, parseJson } from "@/domain/json-readers";
import { saveSettings, storedText, useSetting } from "@/domain/settings";
import { readOpeningHours, type WeeklyRange } from "@/domain/venue/opening-hours";
import { venue } from "@/domain/venue/settings";
import { useLanguage, useT } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import { WeekEditor, weekProblems } from "@/parts/week-editor";
import type { ListingRow } from "@/services/intake/listing-status";
import { Banner, Button, cn, Modal, Section, Table, TableCell, TableHead, TableRow, toast } from "@/ui";
import { ErrorBlock } from "../error-block";
import { setOpeningTimes } from "../listing-calls";
import { useWhen } from "../listing-rows";
import { type Comparison, compareAsWritten, compareInZones, spanText } from "./comparison";
import { windowsOfRanges } from "./hours";
import { PortalNote } from "./portal-note";
import { TimezoneControl, TimezoneLine } from "./timezone";
import type { ListingPart, ListingView } from "./use-listing";

function ComparisonTable({
  row,
  hours,
  source,
}: {
  row: ListingRow;
  hours: WeekInterval[];
  source: "platform" | "sent";
}) {
  const t = useT("tessaron.intake_settings");
  const language = useLanguage();
  const dates = useDates();
  const nowMs = useNow(60_000);
  const venueHours = useSetting(venue.openingHours);
  const venueIntervals = useMemo(() => intervalsOfRanges(venueHours), [venueHours]);
  const hasVenue = venueIntervals.length > 0;
  const listingZone = row.zoneConfigured ? row.zone : undefined;
  const venueZone = row.venueZone;
  // The minute changes the week rarely: a new comparison only for a new hour.
  const hour = Math.floor(nowMs / 3_600_000);
  const comparison: Comparison | "unusable" = useMemo(() => {
    if (!listingZone) return compareAsWritten(hours, venueIntervals);
    if (!zoneOf(listingZone) || !venueZone) return "unusable";
    try {
      return compareInZones(hours, venueIntervals, listingZone, venueZone, hour * 3_600_000);
    } catch {
      return "unusable";
    }
  }, [hours, venueIntervals, listingZone, venueZone, hour]);

  if (comparison === "unusable") return <Banner tone="warn">{t("zones_unreadable")}</Banner>;
  const excess = comparison.days.filter((day) => day.excess);
  const differs = comparison.days.some((day) => day.differs);
  const spans = (list: Comparison["days"][number]["listing"], day: Comparison["days"][number]) =>
    list.length === 0 ? t("closed") : list.map((span) => spanText(span, day)).join(", ");

  return (
    <div className="flex flex-col gap-2">
      {comparison.start && comparison.end && listingZone && (
        <p className="text-caption text-fg-muted">
          {t("recurring_hours", {
            start: dates.calendarDate(comparison.start),
            end: dates.calendarDate(comparison.end),
          })}{" "}
          {listingZone}
        </p>
      )}
      <Table>
        <thead>
          <TableRow>
            <TableHead />
            <TableHead>
              {source === "platform" ? t("col_platform") : t("col_sent")}
              {listingZone && <span className="block text-caption font-normal">{listingZone}</span>}
            </TableHead>
            {hasVenue && (
              <TableHead>
                {t("col_venue")}
                {listingZone && venueZone !== listingZone && (
                  <span className="block text-caption font-normal">
                    {t("converted_from", { zone: venueZone ?? "—" })}
                  </span>
                )}
              </TableHead>
            )}
          </TableRow>
        </thead>
        <tbody>
          {comparison.days.map((day) => (
            <TableRow key={day.weekday} className={cn(day.excess && "bg-status-warn-surface")}>
              <TableCell className="font-semibold">{weekdayName(day.weekday, language)}</TableCell>
              <TableCell className="tabular-nums">{spans(day.listing, day)}</TableCell>
              {hasVenue && <TableCell className="tabular-nums">{spans(day.venue, day)}</TableCell>}
            </TableRow>
          ))}
        </tbody>
      </Table>
      {hasVenue &&
        (excess.length > 0 ? (
          <Banner tone="warn">
            {t("excess", { days: excess.map((day) => weekdayName(day.weekday, language)).join(", ") })}
          </Banner>
        ) : (
          <p className="text-caption text-fg-muted">{differs ? t("inside_venue") : t("matches_venue")}</p>
        ))}
    </div>
  );
}

/** The week the draft starts from: what was sent here, else the platform's, else the venue's own. */
function startingWeek(
  row: ListingRow,
  sent: WeeklyRange[] | undefined,
  venueWeek: WeeklyRange[],
): { source: "sent" | "platform" | "venue"; ranges: WeeklyRange[] } {
  if (sent && sent.length > 0) return { source: "sent", ranges: sent };
  const platform = row.listing.status?.openingTimes ?? [];
  if (platform.length > 0) {
    const ranges = intervalsOfWindows(platform).map(({ start, end }) => ({
      day: Math.floor(start / MINUTES_PER_DAY) % 7,
      open: timeOf(start),
      close: timeOf(end),
    }));
    return { source: "platform", ranges };
  }
  return { source: "venue", ranges: venueWeek };
}

function SendHoursDialog({
  view,
  sent,
  onClose,
}: {
  view: ListingView;
  sent: WeeklyRange[] | undefined;
  onClose(): void;
}) {
  const t = useT("tessaron.intake_settings");
  const language = useLanguage();
  const { row, details } = view;
  const name = platformLabel(row.platform);
  const venueWeek = useSetting(venue.openingHours);
  const [start] = useState(() => startingWeek(row, sent, venueWeek));
  const [ranges, setRanges] = useState<WeeklyRange[]>(start.ranges);
  const [busy, setBusy] = useState(false);
  const [refused, setRefused] = useState<string>();
  const problems = weekProblems(ranges);
  const usable = readOpeningHours(ranges);
  const closedDays = [0, 1, 2, 3, 4, 5, 6].filter((day) => !usable.some((range) => range.day === day));
  const sameAsVenue = JSON.stringify(readOpeningHours(venueWeek)) === JSON.stringify(usable);
  const wraps = usable.some((range) => range.close < range.open);

  async function send() {
    setBusy(true);
    setRefused(undefined);
    try {
      await view.call((client, platform) => setOpeningTimes(client, platform, windowsOfRanges(usable)));
    } catch (error) {
      setRefused(failureText(error));
      setBusy(false);
      return;
    }
    try {
      const setting = venueSettings.intakePlatformHours;
      // The other listings' weeks stay as they are; an unreadable document starts afresh.
      const next = {
        ...asFields(parseJson(storedText(setting))),
        [row.key]: { ranges: usable, sentAt: Date.now() },
      };
      await saveSettings([setting.key, JSON.stringify(next)]);
    } catch (error) {
      showFailure(error);
    }
    setBusy(false);
    onClose();
    await view.refresh().catch(() => false);
    toast.success(t("hours_accepted", { platform: name }));
  }

  return (
    <Modal
      size="lg"
      title={t("hours_title", { platform: name })}
      onClose={onClose}
      footer={
        <Button disabled={usable.length === 0 || problems.length > 0} busy={busy} onClick={() => void send()}>
          {t("send_hours")}
        </Button>
      }
    >
      <div className="flex flex-col gap-3">
        <TimezoneLine row={row} />
        <p className="text-caption">{t("hours_repeat", { platform: name })}</p>
        <p className="text-caption text-fg-muted">{t("hours_not_converted")}</p>
        <p className="text-caption text-fg-muted">
          {start.source !== "venue"
            ? t(`hours_source_${start.source}`)
            : venueWeek.length > 0
              ? t("hours_source_venue")
              : t("hours_source_none", { platform: name })}
        </p>
        {ranges.length === 0 && <Banner tone="info">{t("hours_empty")}</Banner>}
        <WeekEditor ranges={ranges} onChange={setRanges} closedLabel={t("closed")} />
        {problems.map((problem) => (
          <p key={problem} className="text-caption text-status-danger-fg">
            {problem}
          </p>
        ))}
        <Button
          variant="outline"
          className="self-start"
          disabled={sameAsVenue || venueWeek.length === 0}
          onClick={() => setRanges(readOpeningHours(venueWeek))}
        >
          {t("copy_venue_hours")}
        </Button>
        {usable.length > 0 && closedDays.length > 0 && (
          <p className="text-caption text-fg-muted">
            {t("days_closed", { days: closedDays.map((day) => weekdayName(day, language)).join(", ") })}
          </p>
        )}
        {wraps && !details.openingTimesCarryClosingDay && (
          <Banner tone="warn">{t("no_closing_day", { platform: name })}</Banner>
        )}
        {refused && <ErrorBlock title={t("hours_refused")} message={refused} />}
      </div>
    </Modal>
  );
}

/** The hours the platform has for the listing, or the week this terminal sent, beside the venue's own. */
export function HoursTab({ view }: ListingPart) {
  const t = useT("tessaron.intake_settings");
  const when = useWhen();
  const { row, details } = view;
  const name = platformLabel(row.platform);
  const [sending, setSending] = useState(false);
  const sent = useSetting(sentWeeks)[listingKey(row.bridgeVenueId, row.platform)];
  const platformHours = row.listing.status?.openingTimes ?? [];
  const cannotRead = row.listing.canReadOpeningTimes === false;
  const fetchedAt = row.listing.status?.fetchedAt;

  return (
    <div className="flex flex-col gap-5">
      <TimezoneControl row={row} cannotReadHours={cannotRead} />
      <Section title={t("platform_hours")}>
        {platformHours.length > 0 ? (
          <div className="flex flex-col gap-2">
            <ComparisonTable row={row} hours={intervalsOfWindows(platformHours)} source="platform" />
            {fetchedAt && (
              <p className="text-caption text-fg-muted">{t("as_reported", { time: when(fetchedAt) })}</p>
            )}
            <p className="text-caption text-fg-muted">{t("no_special_hours")}</p>
            {sent && (
              <p className="text-caption text-fg-muted">
                {t("sent_a_week", { platform: name, when: when(sent.sentAt) })}
              </p>
            )}
          </div>
        ) : (
          <div className="flex flex-col gap-2">
            <p className="text-body">
              {cannotRead
                ? t("cannot_report", { platform: name })
                : !row.listing.status
                  ? t("not_reported_hours")
                  : t("sentence_answered_nothing", { time: fetchedAt ? when(fetchedAt) : "—" })}
            </p>
            {sent && (
              <>
                <ComparisonTable row={row} hours={intervalsOfRanges(sent.ranges)} source="sent" />
                <p className="text-caption text-fg-muted">
                  {t("sent_not_read", { platform: name, when: when(sent.sentAt) })}
                </p>
              </>
            )}
          </div>
        )}
      </Section>
      {details.canWriteOpeningTimes ? (
        <Button variant="outline" className="self-start" onClick={() => setSending(true)}>
          {t("set_hours", { platform: name })}
        </Button>
      ) : (
        <PortalNote platform={row.platform}>{t("cannot_write_hours", { platform: name })}</PortalNote>
      )}
      {sending && <SendHoursDialog view={view} sent={sent?.ranges} onClose={() => setSending(false)} />}
    </div>
  );
}
