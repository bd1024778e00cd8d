// The venue's formats and its holidays.

import { venueSettings } from "@/native/settings.gen";
import { daysBetween, isCalendarDate, type WeekStart } from "../calendar";
import { asChoice, asFields, asRows, asText, isFields } from "../documents";
import { documentSetting, useSetting } from "../settings";

export const DATE_FORMATS = ["DD.MM.YYYY", "YYYY-MM-DD", "MM/DD/YYYY"] as const;
export const TIME_FORMATS = ["24h", "12h"] as const;

export type DateFormat = (typeof DATE_FORMATS)[number];
export type TimeFormat = (typeof TIME_FORMATS)[number];

export interface Holiday {
  date: string;
  name: string;
  closed?: true;
}

export interface MoneyStyle {
  mark?: string;
  currencyStyle?: "symbol" | "code";
  symbolPosition?: "before" | "after";
  decimalSeparator?: "dot" | "comma";
  digitGrouping?: boolean;
}

export interface VenueLocale {
  holidayCountry?: string;
  uiLanguage?: string;
  weekStart: WeekStart;
  dateFormat: DateFormat;
  timeFormat: TimeFormat;
  /** One a date, in order. */
  holidays: Holiday[];
  currency?: MoneyStyle;
}

export function readHolidays(stored: unknown): Holiday[] {
  const byDate = new Map<string, Holiday>();
  for (const { date, name, closed } of asRows(stored)) {
    if (!isCalendarDate(date)) continue;
    byDate.set(date, { date, name: asText(name) ?? "", ...(closed === true && { closed }) });
  }
  return [...byDate.values()].sort((first, second) => first.date.localeCompare(second.date));
}

function readMoneyStyle(stored: unknown): MoneyStyle | undefined {
  if (!isFields(stored)) return undefined;
  return {
    mark: asText(stored.mark)?.trim(),
    currencyStyle: asChoice(stored.currencyStyle, ["symbol", "code"]),
    symbolPosition: asChoice(stored.symbolPosition, ["before", "after"]),
    decimalSeparator: asChoice(stored.decimalSeparator, ["dot", "comma"]),
    digitGrouping: asChoice(stored.digitGrouping, [true, false]),
  };
}

export const venueLocale = documentSetting(venueSettings.locale, (stored): VenueLocale => {
  const locale = asFields(stored);
  return {
    ...locale,
    holidayCountry: asText(locale.holidayCountry),
    uiLanguage: asText(locale.uiLanguage),
    weekStart: asChoice(locale.weekStart, ["sun", "sat"]) ?? "mon",
    dateFormat: asChoice(locale.dateFormat, DATE_FORMATS) ?? "DD.MM.YYYY",
    timeFormat: asChoice(locale.timeFormat, TIME_FORMATS) ?? "24h",
    holidays: readHolidays(locale.holidays),
    currency: readMoneyStyle(locale.currency),
  };
});

export function useHolidays() {
  const { holidays } = useSetting(venueLocale);
  return { holidays, holidayOn: (date: string) => holidays.find((holiday) => holiday.date === date) };
}

/** The holidays from the day after `date` to `lookaheadDays` after it. */
export function upcomingHolidays(holidays: readonly Holiday[], date: string, lookaheadDays: number) {
  return holidays
    .map((holiday) => ({ ...holiday, inDays: daysBetween(date, holiday.date) }))
    .filter(({ inDays }) => inDays >= 1 && inDays <= lookaheadDays);
}
