import { useBusinessDate } from "@/domain/business-date";
import { noonOf, twoDigits } from "@/domain/calendar";
import { useDates, useNow } from "@/domain/dates";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useLocale, useT } from "@/i18n";
import { Badge, cn, Tooltip } from "@/ui";

/**
 * The venue's time, and the day that sales are counted to. In a low window the header is a grid with the mark beside
 * the time: the day of the week stays under the time, and an earlier business day's badge takes the header's whole
 * width, where beside the mark it broke onto a second line and pushed the menu's first entries out of sight.
 */
export function Clock() {
  const dates = useDates();
  const now = useNow();
  const businessDate = useBusinessDate();
  const isToday = businessDate === dates.wallClock(now).date;
  return (
    <div className="low:contents">
      <time className="block font-bold text-display tabular-nums narrow:text-center narrow:text-xs">
        {dates.time(now)}
      </time>
      <div className={cn("min-h-5 narrow:hidden", isToday ? "low:col-start-2" : "low:col-span-full")}>
        {businessDate && <BusinessDay date={businessDate} isToday={isToday} />}
      </div>
    </div>
  );
}

/** Stands for the date in the badge's words, so that the date can be laid out on its own. */
const DATE = "\u2063date\u2063";
/** The badge's words about the date, which give way in a low window. */
const WORDS = "min-w-0 whitespace-pre-wrap low:truncate low:whitespace-pre";

function BusinessDay({ date, isToday }: { date: string; isToday: boolean }) {
  const t = useT("tessaron.shell");
  const locale = useLocale();
  const rolloverHour = useSetting(venue.rolloverHour);
  const written = (fields: Intl.DateTimeFormatOptions) =>
    noonOf(date).toLocaleDateString(locale, { day: "numeric", month: "short", timeZone: "UTC", ...fields });

  // The date is never split; in a low window the badge keeps to one line, and its words give way before the date.
  const [before = "", after = ""] = t("business_day", { date: DATE }).split(DATE);
  if (isToday) return <p className="truncate text-caption text-fg-muted">{written({ weekday: "long" })}</p>;
  return (
    <Tooltip content={t("business_day_hint", { hour: twoDigits(rolloverHour) })}>
      <Badge
        tone="warn"
        className="mt-1 h-auto min-h-6 max-w-full gap-0 whitespace-normal low:whitespace-nowrap"
      >
        {before && <span className={WORDS}>{before}</span>}
        <span className="shrink-0 whitespace-nowrap">{written({})}</span>
        {after && <span className={WORDS}>{after}</span>}
      </Badge>
    </Tooltip>
  );
}
