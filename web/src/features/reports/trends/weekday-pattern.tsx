import { weekOrder } from "@/domain/calendar";
import { updatePreferences, usePreferences } from "@/domain/preferences";
import { useSetting } from "@/domain/settings";
import { venueLocale } from "@/domain/venue/locale";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { Switch } from "@/ui";
import { shortWeekday } from "../formats";
import { useMoneyScale } from "../parts/charts";
import { Note, Nothing, ReportCard } from "../parts/report-card";
import { WeekdayChart } from "../parts/weekday-chart";
import { type Day, daysToAverage, isClosedOn } from "./days";

export function WeekdayPattern({ days }: { days: Day[] }) {
  const t = useT("tessaron.reports");
  const scale = useMoneyScale();
  const openingHours = useSetting(venue.openingHours);
  const { weekStart } = useSetting(venueLocale);
  const withoutHolidays = usePreferences(({ reports }) => reports.excludeHolidaysFromAverages);

  const averaged = daysToAverage(days, openingHours, withoutHolidays).map((day) => ({
    date: day.businessDate,
    value: day.grossMinor,
  }));
  const holidayCount = days.filter((day) => day.holiday).length;
  const holidayCaption = withoutHolidays ? "trends.weekday_excluded" : "trends.weekday_included";
  const closedWeekdays = weekOrder(weekStart).filter((weekday) => isClosedOn(weekday, openingHours));
  const holidaySwitch = (
    <>
      {t("trends.exclude_holidays")}
      <Switch
        aria-label={t("trends.exclude_holidays")}
        checked={withoutHolidays}
        onChange={(excludeHolidaysFromAverages) =>
          updatePreferences({ reports: { excludeHolidaysFromAverages } })
        }
      />
    </>
  );

  return (
    <ReportCard title={t("trends.weekday")} corner={holidayCount > 0 && holidaySwitch}>
      {days.some((day) => day.grossMinor !== 0) ? (
        <WeekdayChart label={t("trends.weekday_avg")} days={averaged} round={Math.round} scale={scale} />
      ) : (
        <Nothing>{t("sales.empty")}</Nothing>
      )}
      <Note>
        {holidayCount > 0 ? t(holidayCaption, { count: holidayCount }) : t("trends.weekday_caption")}{" "}
        {closedWeekdays.length > 0 &&
          t("trends.weekday_closed", { days: closedWeekdays.map(shortWeekday).join(", ") })}{" "}
        {t("trends.weekday_basis")}
      </Note>
    </ReportCard>
  );
}
