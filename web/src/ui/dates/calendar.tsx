import { ChevronLeft, ChevronRight } from "lucide-react";
import { type KeyboardEvent, useRef, useState } from "react";
import { flushSync } from "react-dom";
import { addDays, monthStart, noonOf } from "@/base/dates";
import { directionOf, regionTagOf, useLanguage, useT } from "@/i18n";
import { cn } from "../cn";
import { Button } from "../controls/button";
import { useUiEnvironment } from "../environment";
import { monthGrid } from "./calendar-grid";

export interface DateLimits {
  min?: string;
  max?: string;
}

interface CalendarProps extends DateLimits {
  /** The chosen day, or the first of the chosen days. */
  from?: string | null;
  to?: string | null;
  onPick: (date: string) => void;
  /** Special days: each gets a dot, and those of the shown month are named under it. */
  marks?: readonly { date: string; name: string }[];
  /** In place of the venue's; 0 is Monday. */
  firstWeekday?: number;
}

export function Calendar({ from, to = from, min, max, onPick, marks = [], ...props }: CalendarProps) {
  const t = useT();
  const language = useLanguage();
  const { today, firstWeekday } = useUiEnvironment();
  const [cursor, setCursor] = useState(to || today());
  const cursorButton = useRef<HTMLButtonElement>(null);

  const days = monthGrid(cursor, props.firstWeekday ?? firstWeekday);
  const monthMarks = marks.filter(({ date }) => monthStart(date) === monthStart(cursor));
  const currentDay = today();
  const isOffered = (day: string) => (!min || day >= min) && (!max || day <= max);
  const formatter = (options: Intl.DateTimeFormatOptions) => {
    const format = new Intl.DateTimeFormat(regionTagOf(language), {
      ...options,
      timeZone: "UTC",
      calendar: "gregory",
    });
    return (day: string) => format.format(noonOf(day));
  };
  const weekdayName = formatter({ weekday: "short" });
  const fullName = formatter({ dateStyle: "full" });

  function moveCursor(event: KeyboardEvent) {
    const forward = directionOf(language) === "rtl" ? -1 : 1;
    const step = { ArrowRight: forward, ArrowLeft: -forward, ArrowDown: 7, ArrowUp: -7 }[event.key];
    if (!step) return;
    event.preventDefault();
    flushSync(() => setCursor(addDays(cursor, step)));
    cursorButton.current?.focus();
  }

  return (
    <div className="w-77 max-w-full">
      <div className="flex items-center justify-between">
        <Button
          variant="ghost"
          size="icon"
          icon={ChevronLeft}
          aria-label={t("common.previous_month")}
          onClick={() => setCursor(monthStart(cursor, -1))}
        />
        <p aria-live="polite" className="font-bold">
          {formatter({ month: "long", year: "numeric" })(cursor)}
        </p>
        <Button
          variant="ghost"
          size="icon"
          icon={ChevronRight}
          aria-label={t("common.next_month")}
          onClick={() => setCursor(monthStart(cursor, 1))}
        />
      </div>
      <div className="grid grid-cols-7 text-center">
        {days.slice(0, 7).map((day) => (
          <span key={day} className="py-1 text-fg-muted text-xs">
            {weekdayName(day)}
          </span>
        ))}
        {days.map((day) => {
          const isEnd = day === from || day === to;
          const isWithin = Boolean(from && to && day > from && day < to);
          return (
            <button
              key={day}
              ref={day === cursor ? cursorButton : undefined}
              type="button"
              tabIndex={day === cursor ? 0 : -1}
              aria-label={fullName(day)}
              aria-pressed={isEnd || isWithin}
              aria-current={day === currentDay ? "date" : undefined}
              aria-disabled={!isOffered(day)}
              className={cn(
                "relative h-10 rounded-lg text-caption tabular-nums -outline-offset-2 hover:bg-fg/7 aria-disabled:opacity-30",
                monthStart(day) !== monthStart(cursor) && "text-fg-subtle",
                day === currentDay && "font-extrabold text-primary-fg underline underline-offset-4",
                isWithin && "rounded-none bg-primary/15",
                isEnd && "bg-primary font-bold text-primary-contrast hover:bg-secondary",
              )}
              onKeyDown={moveCursor}
              onClick={() => isOffered(day) && onPick(day)}
            >
              {Number(day.slice(8))}
              {marks.some(({ date }) => date === day) && (
                <span className="absolute end-1.5 top-1.5 size-1.5 rounded-full bg-chart-5" />
              )}
            </button>
          );
        })}
      </div>
      {monthMarks.length > 0 && (
        <p className="px-2 py-1 text-fg-muted text-xs">
          {monthMarks.map(({ date, name }) => `${Number(date.slice(8))} ${name}`).join(" · ")}
        </p>
      )}
    </div>
  );
}
