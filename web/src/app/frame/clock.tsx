import { useBusinessDate } from "@/domain/business-date";
import { noonOf, twoDigits } from "@/domain/calendar";
import { useDates, useNow } from "@/domain/dates";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useLocale, useT } from "@/i18n";
import { Badge, Tooltip } from "@/ui";

/** The venue's time, and the day that sales are counted to. */
export function Clock() {
  const dates = useDates();
  const now = useNow();
  const businessDate = useBusinessDate();
  return (
    <div>
      <time className="block font-bold text-display tabular-nums narrow:text-center narrow:text-xs">
        {dates.time(now)}
      </time>
      <div className="min-h-5 narrow:hidden">
        {businessDate && (
          <BusinessDay date={businessDate} isToday={businessDate === dates.wallClock(now).date} />
        )}
      </div>
    </div>
  );
}

function BusinessDay({ date, isToday }: { date: string; isToday: boolean }) {
  const t = useT("tessaron.shell");
  const locale = useLocale();
  const rolloverHour = useSetting(venue.rolloverHour);
  const written = (fields: Intl.DateTimeFormatOptions) =>
    noonOf(date).toLocaleDateString(locale, { day: "numeric", month: "short", timeZone: "UTC", ...fields });

  if (isToday) return <p className="truncate text-caption text-fg-muted">{written({ weekday: "long" })}</p>;
  return (
    <Tooltip content={t("business_day_hint", { hour: twoDigits(rolloverHour) })}>
      <Badge tone="warn" className="mt-1 h-auto min-h-6 whitespace-normal">
        {t("business_day", { date: written({}) })}
      </Badge>
    </Tooltip>
  );
}
