/** Dates here are "YYYY-MM-DD" texts, reckoned at UTC noon so that no zone moves them. */

export const noonOf = (date: string) => new Date(`${date}T12:00:00Z`);
export const dateOf = (instant: Date) => instant.toISOString().slice(0, 10);

export function addDays(date: string, days: number): string {
  const moved = noonOf(date);
  moved.setUTCDate(moved.getUTCDate() + days);
  return dateOf(moved);
}

/** The first day of the month that lies `months` after the date's. */
export function monthStart(date: string, months = 0): string {
  const moved = noonOf(date);
  moved.setUTCMonth(moved.getUTCMonth() + months, 1);
  return dateOf(moved);
}

/** The six weeks that a calendar shows for the date's month. `firstWeekday` 0 is Monday. */
export function monthGrid(date: string, firstWeekday: number): string[] {
  const first = monthStart(date);
  const daysBefore = (noonOf(first).getUTCDay() + 13 - firstWeekday) % 7;
  return Array.from({ length: 42 }, (_, cell) => addDays(first, cell - daysBefore));
}
