// How the reports write dates, durations and quantities, and which colour a thing gets.

import { noonOf, twoDigits, weekdayOf } from "@/domain/calendar";
import { useDates } from "@/domain/dates";
import { quantityText } from "@/domain/measures";
import { usePreferences } from "@/domain/preferences";
import { useSetting } from "@/domain/settings";
import { brandName } from "@/domain/venue/brands";
import { type Holiday, useHolidays } from "@/domain/venue/locale";
import { venue } from "@/domain/venue/settings";
import { currentLanguage, t, useLanguage } from "@/i18n";

/** Stands where there is no figure. */
export const NONE = "—";

const CHART_SLOTS = 5;
const MAX_DAYS_WITH_WEEKDAYS = 14;

/** Slots count from 1. */
export const slotColor = (slot: number) => `var(--color-chart-${slot})`;

/** For holidays, a full room, and whatever has no place in an order. */
export const SPECIAL_COLOR = slotColor(CHART_SLOTS);

export function colorAt(position: number): string {
  return position < 0 ? SPECIAL_COLOR : slotColor((position % CHART_SLOTS) + 1);
}

export function joined(...parts: (string | false | undefined)[]): string {
  return parts.filter(Boolean).join(" · ");
}

export function shortWeekday(weekday: number): string {
  return t(`tessaron.reports.trends.wd${weekday}`);
}

/** "14.03.2026 · Sat". */
export function useDateLabel(): (date: string) => string {
  const dates = useDates();
  return (date) => joined(dates.calendarDate(date), shortWeekday(weekdayOf(date)));
}

/** Under a chart of `dayCount` days: "Sat 14", or "14 Mar". */
export function axisDay(date: string, dayCount: number): string {
  if (dayCount <= MAX_DAYS_WITH_WEEKDAYS) return `${shortWeekday(weekdayOf(date))} ${Number(date.slice(8))}`;
  return noonOf(date).toLocaleDateString(currentLanguage(), {
    day: "numeric",
    month: "short",
    timeZone: "UTC",
  });
}

export function durationText(seconds: number): string {
  if (seconds < 60) return `${seconds}s`;
  const minutes = Math.round(seconds / 60);
  return minutes < 60 ? `${minutes}m` : `${Math.floor(minutes / 60)}h ${twoDigits(minutes % 60)}m`;
}

export function soldText(
  { qty, qtyMilli }: { qty: number; qtyMilli: number },
  measure: string | null,
): string {
  return measure ? quantityText(qtyMilli, measure) : String(qty);
}

export function useBrandName(): (slug: string) => string {
  const brands = useSetting(venue.brands);
  const language = useLanguage();
  return (slug) => brandName(brands, slug, language);
}

export function named(holiday: Holiday): Holiday {
  return { ...holiday, name: holiday.name || t("tessaron.reports.holiday") };
}

/** The venue's holidays, each with a name; none when this device does not mark them. */
export function useMarkedHolidays(): Holiday[] {
  const { holidays } = useHolidays();
  return usePreferences(({ reports }) => reports.showHolidays) ? holidays.map(named) : [];
}
