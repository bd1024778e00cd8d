import { minuteOf } from "@/domain/calendar";
import type { WeeklyRange } from "@/domain/venue/opening-hours";
import type { OccupancyRow } from "@/native/bindings.gen";
import { hoursOfDay } from "../range";

/** Whether the doors are open during any part of a clock hour. */
function touches({ open, close }: WeeklyRange, hour: number): boolean {
  const opensByThen = (minuteOf(open) ?? 0) < (hour + 1) * 60;
  const closesLater = (minuteOf(close) ?? 0) > hour * 60;
  return close < open ? opensByThen || closesLater : opensByThen && closesLater;
}

/** The hours worth charting: those in which the venue was open or somebody sat; all, if its hours are unknown. */
export function roomHours(
  rows: readonly OccupancyRow[],
  rolloverHour: number,
  opening: readonly WeeklyRange[],
): OccupancyRow[] {
  return hoursOfDay(rolloverHour)
    .map((hour) => rows.find((row) => row.hour === hour) ?? { hour, peakGuests: 0, peakOrders: 0 })
    .filter(
      (row) =>
        opening.length === 0 || row.peakOrders > 0 || opening.some((range) => touches(range, row.hour)),
    );
}
