// Calendar dates are "YYYY-MM-DD" texts, reckoned at UTC noon so that no zone moves them.

/** Both ends belong to it. */
export interface DateRange {
  from: string;
  to: string;
}

export const noonOf = (date: string) => new Date(`${date}T12:00:00Z`);
export const dateOf = (instant: Date) => instant.toISOString().slice(0, 10);

/** Whether it is a day that exists, which the 30th of February is not. */
export function isCalendarDate(value: unknown): value is string {
  if (typeof value !== "string" || !/^\d{4}-\d{2}-\d{2}$/.test(value)) return false;
  return noonOf(value).toJSON()?.startsWith(value) ?? false;
}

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
