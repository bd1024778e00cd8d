// Edits weekly ranges: the venue's opening hours, or the selling hours of an item.

import { CopyPlus, Plus, X } from "lucide-react";
import { minuteOf, timeOf, weekdayName, weekOrder } from "@/domain/calendar";
import { asInteger } from "@/domain/json-readers";
import { patchAt, removeAt } from "@/domain/lists";
import { useSetting } from "@/domain/settings";
import { venueLocale } from "@/domain/venue/locale";
import { readOpeningHours, type WeeklyRange } from "@/domain/venue/opening-hours";
import { t, useLanguage, useT } from "@/i18n";
import { Badge, IconButton, List, Switch, TimeField } from "@/ui";

const USUAL_HOURS = { open: "09:00", close: "17:00" };

export function weekProblems(ranges: readonly WeeklyRange[]): string[] {
  const found = {
    bad_day: ranges.some(({ day }) => asInteger(day, 0, 6) === undefined),
    hhmm: ranges.some(({ open, close }) => minuteOf(open) === undefined || minuteOf(close) === undefined),
    zero_length: ranges.some(({ open, close }) => minuteOf(open) !== undefined && open === close),
    no_open_day: ranges.length > 0 && readOpeningHours(ranges).length === 0,
  };
  return Object.entries(found).flatMap(([name, holds]) => (holds ? t(`tessaron.hours.problem_${name}`) : []));
}

interface WeekEditorProps {
  ranges: readonly WeeklyRange[];
  onChange(ranges: WeeklyRange[]): void;
  /** What a day without any range says. */
  closedLabel: string;
  disabled?: boolean;
}

function Day({ day, ranges, onChange, closedLabel, disabled }: WeekEditorProps & { day: number }) {
  const t = useT("tessaron.hours");
  const name = weekdayName(day, useLanguage());
  const own = ranges.filter((range) => range.day === day);
  const last = own.at(-1);

  function setOpen(isOpen: boolean) {
    const { open, close } = ranges.at(-1) ?? USUAL_HOURS;
    onChange(isOpen ? [...ranges, { day, open, close }] : ranges.filter((range) => range.day !== day));
  }

  function addRange() {
    const closesAt = minuteOf(last?.close) ?? 0;
    onChange([...ranges, { day, open: timeOf(closesAt + 60), close: timeOf(closesAt + 240) }]);
  }

  const copyToAll = () =>
    onChange(weekOrder("mon").flatMap((each) => own.map((range) => ({ ...range, day: each }))));

  return (
    <fieldset aria-label={name} disabled={disabled} className="flex flex-wrap items-start gap-x-3 py-1.5!">
      <div className="flex h-11 w-44 items-center gap-3 font-semibold">
        <Switch aria-label={name} checked={own.length > 0} onChange={setOpen} />
        {name}
      </div>
      <div className="flex flex-1 flex-col gap-1.5">
        {!last && <p className="flex h-11 items-center text-fg-muted">{closedLabel}</p>}
        {own.map((range, position) => {
          const index = ranges.indexOf(range);
          const edit = (changes: Partial<WeeklyRange>) => onChange(patchAt(ranges, index, changes));
          return (
            // biome-ignore lint/suspicious/noArrayIndexKey: a range is known only by its place in the day
            <div key={position} className="flex items-center gap-2">
              <TimeField aria-label={t("opens")} value={range.open} onChange={(open) => edit({ open })} />
              <span className="text-fg-muted">–</span>
              <TimeField aria-label={t("closes")} value={range.close} onChange={(close) => edit({ close })} />
              {range.close < range.open && <Badge className="narrow:hidden">{t("next_day")}</Badge>}
              {own.length > 1 && (
                <IconButton
                  icon={X}
                  label={t("remove_range")}
                  onClick={() => onChange(removeAt(ranges, index))}
                />
              )}
            </div>
          );
        })}
      </div>
      {last && !disabled && (
        <div className="flex text-fg-muted">
          <IconButton icon={Plus} label={t("add_range")} onClick={addRange} />
          <IconButton icon={CopyPlus} label={t("copy_to_all")} onClick={copyToAll} />
        </div>
      )}
    </fieldset>
  );
}

/** The week's days as rows of a card that holds other rows too, such as a `FormSection`'s. */
export function WeekRows(props: WeekEditorProps) {
  const { weekStart } = useSetting(venueLocale);
  return weekOrder(weekStart).map((day) => <Day key={day} day={day} {...props} />);
}

/** The week on a card of its own. */
export function WeekEditor(props: WeekEditorProps) {
  return (
    <List>
      <WeekRows {...props} />
    </List>
  );
}
