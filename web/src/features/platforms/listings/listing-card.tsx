import { Settings } from "lucide-react";
import { useNavigate } from "react-router";
import { timeOf, weekdayName, weekOrder } from "@/domain/calendar";
import { useDates } from "@/domain/dates";
import { rangesOfDay, type WeekInterval } from "@/domain/external-order/listing-hours";
import { platformLabel } from "@/domain/external-order/platform-label";
import { wallClockAt } from "@/domain/external-order/zone-clock";
import { useMoney } from "@/domain/money";
import { useSetting } from "@/domain/settings";
import { settingsPath } from "@/domain/settings-page";
import { venueLocale } from "@/domain/venue/locale";
import { venue } from "@/domain/venue/settings";
import { useLanguage, useT } from "@/i18n";
import { whenText } from "@/services/intake/listing-rows";
import type { ListingRow } from "@/services/intake/listing-status";
import { Badge, Banner, Button, Card } from "@/ui";
import type { DayFigures } from "./day-figures";
import { opennessSentence, stateBadge, zoneLine } from "./wording";

const dayText = (hours: readonly WeekInterval[], weekday: number) =>
  rangesOfDay(hours, weekday)
    .map(({ open, close }) => `${timeOf(open)}–${timeOf(close)}`)
    .join(", ");

/** The weekdays on which the listing opens at a minute the venue is closed, compared on one clock. */
function excessDays(row: ListingRow): number[] {
  const own = row.hours?.intervals;
  const venueHours = row.fallbackHours;
  if (!own || own.length === 0 || !venueHours || row.zone !== row.venueZone) return [];
  const days = new Set<number>();
  for (const { start, end } of own) {
    for (let minute = start; minute < end; minute += 5) {
      const inVenue = venueHours.some(
        (range) =>
          (range.start <= minute && minute < range.end) ||
          (range.start <= minute + 10080 && minute + 10080 < range.end) ||
          (range.start <= minute - 10080 && minute - 10080 < range.end),
      );
      if (!inVenue) days.add(Math.floor((minute % 10080) / 1440));
    }
  }
  return [...days].sort((a, b) => a - b);
}

interface ListingCardProps {
  row: ListingRow;
  figures: DayFigures | undefined;
  nowMs: number;
}

export function ListingCard({ row, figures, nowMs }: ListingCardProps) {
  const t = useT("tessaron.delivery_listings");
  const dates = useDates();
  const language = useLanguage();
  const money = useMoney();
  const navigate = useNavigate();
  const { weekStart } = useSetting(venueLocale);
  const venueCurrency = useSetting(venue.currency);
  const { listing } = row;
  const badge = stateBadge(row);
  const today = wallClockAt(row.zone, nowMs).weekday;
  const venueToday = wallClockAt(row.venueZone, nowMs).weekday;
  const hours = row.hours?.intervals;
  const todayHours = hours && dayText(hours, today);
  const venueTodayHours = row.fallbackHours && dayText(row.fallbackHours, venueToday);
  const zonesDiffer = row.zone !== row.venueZone;
  const showVenueDay = row.fallbackHours && (zonesDiffer || venueTodayHours !== todayHours);
  const byHours = row.openness.source === "hours";
  const excess = excessDays(row);
  const currency = listing.currency?.trim().toUpperCase();
  const foreign = currency && currency !== venueCurrency.toUpperCase();
  const mine = figures?.forRow(row);

  return (
    <Card aria-label={`${platformLabel(row.platform)} · ${row.name}`}>
      <header className="flex flex-wrap items-center gap-2">
        <Badge tone="primary">{platformLabel(row.platform)}</Badge>
        <h3 className="min-w-40 flex-1 truncate font-bold text-body-lg">{row.name}</h3>
        {listing.venueType && (
          <span className="text-caption text-fg-muted">{t(`type_${listing.venueType}`)}</span>
        )}
        {listing.environment && listing.environment !== "production" && (
          <Badge tone="info">
            {t(`environment_${listing.environment}`, { defaultValue: listing.environment })}
          </Badge>
        )}
        <Badge tone={badge.tone} dot>
          {badge.label}
        </Badge>
      </header>

      <div className="space-y-1 text-caption">
        <p>{opennessSentence(row, dates, nowMs, language)}</p>
        <p className="text-fg-muted">{zoneLine(row)}</p>
        {listing.canReadOpeningTimes === false && <p className="text-fg-muted">{t("cannot_read_hours")}</p>}
        {byHours && listing.supportsScheduledOrders && (
          <p className="text-fg-muted">{t("scheduled_possible")}</p>
        )}
        {row.state === "stale" && <p className="text-status-warn-fg">{t("stale_note")}</p>}
      </div>

      <div className="space-y-0.5 text-caption">
        <p className="font-semibold">
          {hours ? (todayHours ? t("today_hours", { hours: todayHours }) : t("closed_today")) : t("no_hours")}
          {row.hours && (
            <span className="font-normal text-fg-muted">
              {" · "}
              {row.hours.source === "platform"
                ? t("source_platform")
                : t("source_sent", { time: whenText(dates, row.hours.sentAt, nowMs) })}
            </span>
          )}
        </p>
        {showVenueDay && (
          <p className="text-fg-muted">
            {venueTodayHours ? t("venue_today", { hours: venueTodayHours }) : t("venue_closed_today")}
          </p>
        )}
        {row.hours?.source === "sent" && (
          <p className="text-fg-muted">
            {listing.canReadOpeningTimes === false ? t("sent_no_readback") : t("sent_no_schedule")}
          </p>
        )}
      </div>

      {foreign && (
        <Banner tone="warn">{t("currency_mismatch", { theirs: currency, venue: venueCurrency })}</Banner>
      )}
      {mine && (
        <dl className="grid grid-cols-3 gap-2 break-words text-caption narrow:grid-cols-2">
          <div>
            <dt className="text-fg-muted">{t("orders_today")}</dt>
            <dd className="font-bold text-body tabular-nums">{mine.orders}</dd>
          </div>
          <div>
            <dt className="text-fg-muted">{t("sales_today")}</dt>
            <dd className="font-bold text-body tabular-nums">{money(mine.salesMinor)}</dd>
          </div>
          <div>
            <dt className="text-fg-muted">{t("last_order")}</dt>
            <dd className="font-bold text-body tabular-nums">{whenText(dates, mine.lastOrderAt, nowMs)}</dd>
          </div>
          <p className="col-span-full text-fg-muted">
            {mine.rejected + mine.cancelled > 0
              ? t("refused_cancelled", { rejected: mine.rejected, cancelled: mine.cancelled })
              : t("none_refused")}
          </p>
        </dl>
      )}

      <ul className="flex flex-wrap gap-x-3 gap-y-1 text-caption text-fg-muted">
        {mine && <li>{t("in_progress", { pending: mine.pending, inProgress: mine.inProgress })}</li>}
        {listing.acceptMode && <li>{t(`accept_${listing.acceptMode}`)}</li>}
        {row.stream && <li>{t(`stream_${row.stream}`)}</li>}
        {listing.connection?.connectedAt && (
          <li>{t("connected_at", { time: whenText(dates, listing.connection.connectedAt, nowMs) })}</li>
        )}
        {row.asOf && <li>{t("read_at", { time: whenText(dates, row.asOf, nowMs) })}</li>}
      </ul>

      {hours && (
        <table className="w-full text-caption">
          <tbody>
            {weekOrder(weekStart).map((weekday) => {
              const text = dayText(hours, weekday);
              return (
                <tr key={weekday} className={weekday === today ? "font-bold" : "text-fg-muted"}>
                  <th scope="row" className="w-28 py-0.5 text-start font-[inherit]">
                    {weekdayName(weekday, language, "short")}
                  </th>
                  <td className="tabular-nums">{text || t("day_closed")}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
      {excess.length > 0 && (
        <Banner tone="warn">
          {t("excess", { days: excess.map((day) => weekdayName(day, language)).join(", ") })}
        </Banner>
      )}
      {row.error && <Banner tone="danger">{t("read_error", { message: row.error })}</Banner>}
      <div>
        <Button
          variant="outline"
          size="sm"
          icon={Settings}
          onClick={() =>
            void navigate(`${settingsPath("delivery")}?${new URLSearchParams({ listing: row.key })}`)
          }
        >
          {t("open_settings")}
        </Button>
      </div>
    </Card>
  );
}
