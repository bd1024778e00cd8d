import { useDates } from "@/domain/dates";
import { useHolidays } from "@/domain/venue/locale";
import { useT } from "@/i18n";
import { Badge, Button, Calendar, CalendarBox, type Option, Select } from "@/ui";
import { named, useDateLabel } from "../formats";
import { type Preset, type Range, ROLLING_PRESETS, rollingRange } from "../range";

const MONDAY = 0;

interface DatePickerProps {
  label: string;
  /** Null stands for today, whichever date that comes to be. */
  value: string | null;
  onChange: (date: string) => void;
  /** Offers to follow today. Picking today's date does the same. */
  onToday?: () => void;
}

function BusinessDatePicker({ label, value, onChange, onToday }: DatePickerProps) {
  const t = useT("tessaron.reports.day");
  const dates = useDates();
  const { holidays } = useHolidays();
  const calendarToday = dates.wallClock(Date.now()).date;

  function pick(date: string) {
    if (onToday && date === calendarToday) onToday();
    else onChange(date);
  }

  return (
    <CalendarBox
      aria-label={label}
      className="w-40"
      text={value ? dates.calendarDate(value) : t("today_live")}
    >
      {(closing) => {
        const choose = closing(pick);
        return (
          <>
            <Calendar
              from={value ?? calendarToday}
              max={calendarToday}
              marks={holidays.map(named)}
              firstWeekday={MONDAY}
              onPick={choose}
            />
            {onToday && (
              <Button variant="ghost" className="w-full" onClick={() => choose(calendarToday)}>
                {t("today_live")}
              </Button>
            )}
          </>
        );
      }}
    </CalendarBox>
  );
}

/** The day that a report is of, named beside its picker: today, as it goes on, until another is picked. */
export function DayPicker({
  label,
  picked,
  onPick,
  day,
}: {
  label: string;
  /** Null while it follows today. */
  picked: string | null;
  onPick(date: string | null): void;
  day: string;
}) {
  const dateLabel = useDateLabel();
  return (
    <>
      <BusinessDatePicker label={label} value={picked} onChange={onPick} onToday={() => onPick(null)} />
      <Badge>{dateLabel(day)}</Badge>
    </>
  );
}

interface RangePickerProps {
  today: string;
  range: Range;
  onChange: (range: Range) => void;
  offersAllTime?: boolean;
}

export function RangePicker({ today, range, onChange, offersAllTime }: RangePickerProps) {
  const t = useT("tessaron.reports.range");
  const presets: Preset[] = [...ROLLING_PRESETS, "custom", ...(offersAllTime ? (["all"] as const) : [])];
  return (
    <>
      <Select
        aria-label={t("label")}
        className="w-auto min-w-40"
        options={presets.map((value) => ({ value, label: t(value) }))}
        value={range.preset}
        onChange={(preset) =>
          onChange(
            preset === "custom" || preset === "all" ? { ...range, preset } : rollingRange(preset, today),
          )
        }
      />
      {range.preset === "custom" && (
        <div className="flex items-center gap-2">
          <BusinessDatePicker
            label={t("from")}
            value={range.from}
            onChange={(from) => onChange({ ...range, from })}
          />
          –
          <BusinessDatePicker
            label={t("to")}
            value={range.to}
            onChange={(to) => onChange({ ...range, to })}
          />
        </div>
      )}
    </>
  );
}

interface FilterProps {
  label: string;
  /** What it says while it lets everything through. */
  all: string;
  options: readonly Option[];
  value: string | undefined;
  onChange: (value: string | undefined) => void;
}

export function FilterSelect({ label, all, options, value = "", onChange }: FilterProps) {
  return (
    <Select
      aria-label={label}
      className="w-auto max-w-64"
      options={[{ value: "", label: all }, ...options]}
      value={value}
      onChange={(chosen) => onChange(chosen || undefined)}
    />
  );
}
