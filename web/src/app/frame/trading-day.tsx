// The bar under the clock: how far through its opening hours the venue is, and the holidays ahead.

import { useBusinessDate } from "@/domain/business-date";
import { weekdayName, weekdayOf } from "@/domain/calendar";
import type { DateFormatter } from "@/domain/date-formats";
import { useDates, useNow } from "@/domain/dates";
import { usePreferences } from "@/domain/preferences";
import { useSetting } from "@/domain/settings";
import { upcomingHolidays, useHolidays } from "@/domain/venue/locale";
import { evaluateOpeningHours, rangesText, type TradingDay as Standing } from "@/domain/venue/opening-hours";
import { venue } from "@/domain/venue/settings";
import { type Translate, useLanguage, useT } from "@/i18n";
import { Badge, Progress, Tooltip } from "@/ui";

const CLOSING_SOON_MINUTES = 60;
const HOLIDAYS_LISTED = 3;

export function TradingDay() {
  const t = useT("tessaron.trading_day");
  const shown = usePreferences(({ display }) => display.showTradingDay);
  const date = useBusinessDate();
  const { holidayOn } = useHolidays();
  if (!shown || !date) return null;

  const holiday = holidayOn(date);
  return (
    <div className="flex flex-col gap-1.5 text-fg-muted text-xs empty:hidden narrow:hidden">
      {holiday && (
        <Badge tone="info" className="max-w-full">
          <span className="truncate">{holiday.name || t("holiday")}</span>
        </Badge>
      )}
      <OpeningBar date={date} closed={holiday?.closed === true} />
      <HolidaysAhead date={date} />
    </div>
  );
}

function durationText(minutes: number, t: Translate): string {
  const [hours, mins] = [Math.floor(minutes / 60), minutes % 60];
  if (hours === 0) return t("minutes", { mins });
  return t(mins === 0 ? "hours" : "hours_minutes", { hours, mins });
}

function statusText(
  { phase, at, inMinutes, lastOfDay }: Standing,
  dates: DateFormatter,
  t: Translate,
): string {
  if (inMinutes === undefined) return t(phase, { time: at && dates.timeOfDay(at) });
  return t(lastOfDay ? "until_closing" : "until_break", { duration: durationText(inMinutes, t) });
}

function OpeningBar({ date, closed }: { date: string; closed: boolean }) {
  const t = useT("tessaron.trading_day");
  const dates = useDates();
  const { minute } = dates.wallClock(useNow());
  const ranges = useSetting(venue.openingHours);
  const byTheWeek = evaluateOpeningHours(ranges, date, minute, useSetting(venue.rolloverHour));
  if (byTheWeek.phase === "unrecorded") return null;

  const day: Standing = closed ? { phase: "closed", lastOfDay: false, elapsed: 0, total: 0 } : byTheWeek;
  const closingSoon = day.lastOfDay && day.inMinutes !== undefined && day.inMinutes < CLOSING_SOON_MINUTES;
  const hours = (!closed && rangesText(ranges, weekdayOf(date), dates.timeOfDay)) || t("holiday_closed");
  return (
    <Tooltip content={t("todays_hours", { hours })}>
      <div className="flex flex-col gap-1">
        <Progress
          aria-label={t("title")}
          className="h-1.5"
          value={day.elapsed}
          max={day.total}
          tone={closingSoon ? "warn" : "primary"}
        />
        <p>{statusText(day, dates, t)}</p>
      </div>
    </Tooltip>
  );
}

function HolidaysAhead({ date }: { date: string }) {
  const t = useT("tessaron.trading_day");
  const language = useLanguage();
  const dates = useDates();
  const lookahead = usePreferences(({ display }) => display.tradingDayLookahead);
  const ahead = upcomingHolidays(useHolidays().holidays, date, lookahead);
  if (ahead.length === 0) return null;

  function line({ date, inDays, name, closed }: (typeof ahead)[number]): string {
    const day = inDays < 7 ? weekdayName(weekdayOf(date), language) : dates.calendarDate(date);
    const parts = [inDays === 1 ? t("tomorrow") : day, name || t("holiday"), closed && t("holiday_closed")];
    return parts.filter(Boolean).join(" · ");
  }

  return (
    <ul>
      {ahead.slice(0, HOLIDAYS_LISTED).map((holiday) => (
        <li key={holiday.date}>{line(holiday)}</li>
      ))}
      {ahead.length > HOLIDAYS_LISTED && (
        <li>{t("more_ahead", { count: ahead.length - HOLIDAYS_LISTED })}</li>
      )}
    </ul>
  );
}
