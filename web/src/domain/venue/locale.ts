// The venue's formats and its holidays.

import { currentLanguage } from "@/i18n";
import type { Holiday as StoredHoliday, MoneyStyle as StoredMoneyStyle } from "@/native/bindings.gen";
import type { Kept } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { daysBetween, isCalendarDate, type WeekStart } from "../calendar";
import { asText } from "../json-readers";
import { documentSetting, getSetting, useSetting } from "../settings";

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

/** One a date, the last given, in order; a row without a calendar date is skipped. */
export function readHolidays(stored: readonly StoredHoliday[] | null | undefined): Holiday[] {
  const byDate = new Map<string, Holiday>();
  for (const { date, name, closed } of stored ?? []) {
    if (!isCalendarDate(date)) continue;
    byDate.set(date, { date, name: asText(name) ?? "", ...(closed === true && { closed }) });
  }
  return [...byDate.values()].sort((first, second) => first.date.localeCompare(second.date));
}

function moneyStyleOf(stored: Kept<StoredMoneyStyle> | null | undefined): MoneyStyle | undefined {
  if (!stored) return undefined;
  return {
    mark: asText(stored.mark)?.trim(),
    currencyStyle: stored.currencyStyle ?? undefined,
    symbolPosition: stored.symbolPosition ?? undefined,
    decimalSeparator: stored.decimalSeparator ?? undefined,
    digitGrouping: stored.digitGrouping ?? undefined,
  };
}

export const venueLocale = documentSetting(
  venueSettings.locale,
  (locale): VenueLocale => ({
    ...locale,
    holidayCountry: asText(locale.holidayCountry),
    uiLanguage: asText(locale.uiLanguage),
    weekStart: locale.weekStart ?? "mon",
    dateFormat: locale.dateFormat ?? "DD.MM.YYYY",
    timeFormat: locale.timeFormat ?? "24h",
    holidays: readHolidays(locale.holidays),
    currency: moneyStyleOf(locale.currency),
  }),
);

/**
 * The language of the venue's receipts, bills, checks and slips: the document's own choice, else the venue's
 * interface language, so that every till of the venue prints alike whatever its own screen shows.
 */
export function paperLanguage(
  chosen: string | undefined,
  locale: Pick<VenueLocale, "uiLanguage"> = getSetting(venueLocale),
) {
  return chosen || locale.uiLanguage || currentLanguage();
}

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
