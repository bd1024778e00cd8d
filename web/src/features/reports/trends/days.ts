// A range day by day, the days without trade included.

import { weekdayOf } from "@/domain/calendar";
import type { Holiday } from "@/domain/venue/locale";
import type { WeeklyRange } from "@/domain/venue/opening-hours";
import type { ReportDayRow, ReportRevenueRow } from "@/native/bindings.gen";
import type { DateRange } from "@/ui";
import { groupBy, sum } from "../figures";
import { chartedDates } from "../range";

export interface Day extends ReportDayRow {
  /** The gross that passes the filters. Every other figure is the whole venue's. */
  shownGrossMinor: number;
  holiday: Holiday | undefined;
}

const NO_TRADE = {
  grossMinor: 0,
  closedTotalMinor: 0,
  ordersClosed: 0,
  ordersVoided: 0,
  guests: 0,
  discountsMinor: 0,
  compsMinor: 0,
  voidsMinor: 0,
  tipsMinor: 0,
  chargesMinor: 0,
};

/** `filteredRevenue` is absent when no filter is set. */
export function daysOf(
  range: DateRange,
  rows: readonly ReportDayRow[],
  holidays: readonly Holiday[],
  filteredRevenue?: readonly ReportRevenueRow[],
): Day[] {
  const traded = new Map(rows.map((row) => [row.businessDate, row]));
  const revenue = new Map(groupBy(filteredRevenue ?? [], (row) => row.businessDate));
  return chartedDates(range).map((businessDate) => {
    const row = traded.get(businessDate) ?? { ...NO_TRADE, businessDate };
    return {
      ...row,
      shownGrossMinor: filteredRevenue ? sum(revenue.get(businessDate) ?? [], "grossMinor") : row.grossMinor,
      holiday: holidays.find(({ date }) => date === businessDate),
    };
  });
}

/** A venue that has recorded no hours is not known to be closed on any day. */
export function isClosedOn(weekday: number, openingHours: readonly WeeklyRange[]): boolean {
  return openingHours.length > 0 && !openingHours.some(({ day }) => day === weekday);
}

/** The days that say something about their weekday. One on which the venue stayed shut does not. */
export function daysToAverage(
  days: readonly Day[],
  openingHours: readonly WeeklyRange[],
  withoutHolidays: boolean,
): Day[] {
  return days.filter((day) => {
    if (withoutHolidays && day.holiday) return false;
    const traded = day.grossMinor !== 0 || day.ordersClosed + day.ordersVoided > 0;
    return traded || !(day.holiday?.closed || isClosedOn(weekdayOf(day.businessDate), openingHours));
  });
}
