import { addDays, monthStart, noonOf } from "@/base/dates";

/** The six weeks that a calendar shows for the date's month. `firstWeekday` 0 is Monday. */
export function monthGrid(date: string, firstWeekday: number): string[] {
  const first = monthStart(date);
  const daysBefore = (noonOf(first).getUTCDay() + 13 - firstWeekday) % 7;
  return Array.from({ length: 42 }, (_, cell) => addDays(first, cell - daysBefore));
}
