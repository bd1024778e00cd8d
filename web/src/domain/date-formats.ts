// Instants and calendar dates as text, always in the venue's time zone. Screens get one from `useDates`.

import { addDays, isCalendarDate, minuteOf, noonOf, timeOf, weekdayName, weekdayOf } from "./calendar";
import type { DateFormat, TimeFormat } from "./venue/locale";

export type Instant = Date | string | number | null | undefined;

export interface DateFormats {
  dateFormat: DateFormat | "system";
  timeFormat: TimeFormat | "system";
  /** The device's own zone stands in for one that is absent or unknown. */
  timeZone?: string;
}

export type DateFormatter = ReturnType<typeof createDateFormatter>;

const INVALID_DATE = "Invalid Date";

function toDate(instant: Instant): Date | undefined {
  if (instant === null || instant === undefined || instant === "") return undefined;
  const date = new Date(instant);
  return date.getTime() >= 0 ? date : undefined;
}

export function knownZone(timeZone: string | undefined): string | undefined {
  try {
    return new Intl.DateTimeFormat("en-US", { timeZone }).resolvedOptions().timeZone;
  } catch {
    return undefined;
  }
}

export function createDateFormatter({ dateFormat, timeFormat, timeZone }: DateFormats) {
  const dateFields = { year: "numeric", month: "2-digit", day: "2-digit" } as const;
  const timeFields = { hour: "2-digit", minute: "2-digit" } as const;
  const zoned = new Intl.DateTimeFormat("en-US", {
    ...dateFields,
    ...timeFields,
    hourCycle: "h23",
    calendar: "gregory",
    timeZone: knownZone(timeZone),
  });
  const systemDate = new Intl.DateTimeFormat(undefined, { ...dateFields, timeZone: "UTC" });
  const localClock = new Intl.DateTimeFormat(timeFormat === "12h" ? "en-US" : undefined, {
    ...timeFields,
    timeZone: "UTC",
  });

  /** What the venue's calendar and clock show at an instant. */
  function wallClock(instant: Date | number = Date.now()) {
    const parts = Object.fromEntries(zoned.formatToParts(instant).map(({ type, value }) => [type, value]));
    const date = `${parts.year}-${parts.month}-${parts.day}`;
    const minute = Number(parts.hour) * 60 + Number(parts.minute);
    return { date, weekday: weekdayOf(date), minute, time: timeOf(minute) };
  }

  /** A "YYYY-MM-DD" text, such as a business date. Any other text is left as it is. */
  function calendarDate(date: string): string {
    if (!isCalendarDate(date) || dateFormat === "YYYY-MM-DD") return date;
    if (dateFormat === "system") return systemDate.format(noonOf(date));
    const [year, month, day] = date.split("-");
    return dateFormat === "MM/DD/YYYY" ? `${month}/${day}/${year}` : `${day}.${month}.${year}`;
  }

  /** How a date is typed, such as "DD.MM.YYYY": the order of its parts and what stands between them. */
  const datePattern =
    dateFormat === "system"
      ? systemDate
          .formatToParts(noonOf("2033-11-22"))
          .map(({ type, value }) => ({ year: "YYYY", month: "MM", day: "DD" })[type as string] ?? value)
          .join("")
      : dateFormat;
  const partOrder = datePattern.match(/YYYY|MM|DD/g) ?? ["YYYY", "MM", "DD"];

  /**
   * A date typed in `datePattern` as "YYYY-MM-DD"; nothing when it is none. Any marks may stand between the
   * parts, and a day or a month may have one digit, but the year has four.
   */
  function parseCalendarDate(text: string): string | undefined {
    const numbers = text.trim().split(/\D+/).filter(Boolean);
    if (numbers.length !== 3) return undefined;
    const part = Object.fromEntries(partOrder.map((name, at) => [name, numbers[at] ?? ""]));
    const [year = "", month = "", day = ""] = [part.YYYY, part.MM, part.DD];
    if (year.length !== 4 || month.length > 2 || day.length > 2) return undefined;
    const date = `${year}-${month.padStart(2, "0")}-${day.padStart(2, "0")}`;
    return isCalendarDate(date) ? date : undefined;
  }

  /** An "HH:MM" text, such as an opening time. Any other text is left as it is. */
  function timeOfDay(time: string): string {
    const minute = minuteOf(time);
    const spelledOut = timeFormat === "12h" || timeFormat === "system";
    return minute !== undefined && spelledOut ? localClock.format(minute * 60_000) : time;
  }

  function ofInstant(write: (shown: ReturnType<typeof wallClock>) => string) {
    return (instant: Instant) => {
      const date = toDate(instant);
      return date ? write(wallClock(date)) : INVALID_DATE;
    };
  }

  function relativeDay(instant: Instant, now = Date.now()): "today" | "tomorrow" | "yesterday" | undefined {
    const date = toDate(instant);
    if (!date) return undefined;
    const today = wallClock(now).date;
    const days = {
      [today]: "today",
      [addDays(today, 1)]: "tomorrow",
      [addDays(today, -1)]: "yesterday",
    } as const;
    return days[wallClock(date).date];
  }

  const time = ofInstant(({ time }) => timeOfDay(time));
  const dateTime = ofInstant(({ date, time }) => `${calendarDate(date)} ${timeOfDay(time)}`);

  /** The time of day of an instant that falls today, else its date and time. */
  function timeOrDateTime(instant: Instant, now = Date.now()): string {
    return relativeDay(instant, now) === "today" ? time(instant) : dateTime(instant);
  }

  function calendarDateWithWeekday(date: string, language: string): string {
    if (!isCalendarDate(date)) return date;
    return `${weekdayName(weekdayOf(date), language, "short")} ${calendarDate(date)}`;
  }

  return {
    date: ofInstant(({ date }) => calendarDate(date)),
    time,
    dateTime,
    timeOrDateTime,
    calendarDate,
    calendarDateWithWeekday,
    datePattern,
    parseCalendarDate,
    timeOfDay,
    relativeDay,
    wallClock,
  };
}
