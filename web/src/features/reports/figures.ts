// The little arithmetic that the reports do themselves.

import { weekdayOf } from "@/domain/calendar";

type FigureKey<Row> = { [Key in keyof Row]: Row[Key] extends number ? Key : never }[keyof Row];

export function sum<Row>(rows: readonly Row[], key: FigureKey<Row>): number {
  return rows.reduce((total, row) => total + Number(row[key]), 0);
}

/** Never below zero. */
export function largest<Row>(rows: readonly Row[], key: FigureKey<Row>): number {
  return rows.reduce((most, row) => Math.max(most, Number(row[key])), 0);
}

/** Rounded to a whole; nothing where there is nothing to divide by. */
export function average(total: number, count: number): number | undefined {
  return count > 0 ? Math.round(total / count) : undefined;
}

export function toOneDecimal(value: number): number {
  return Math.round(value * 10) / 10;
}

/** Round, whole and evenly spaced, from 0 to at least `highest` in at most five steps. */
export function axisTicks(highest: number): number[] {
  const finestStep = Math.max(highest / 5, 1);
  const magnitude = 10 ** Math.floor(Math.log10(finestStep));
  const step = ([1, 2, 5].find((factor) => factor * magnitude >= finestStep) ?? 10) * magnitude;
  return Array.from({ length: Math.max(Math.ceil(highest / step), 1) + 1 }, (_, index) => index * step);
}

/** In the order of first appearance. */
export function groupBy<Row, Key>(rows: readonly Row[], keyOf: (row: Row) => Key): [Key, [Row, ...Row[]]][] {
  const groups = new Map<Key, [Row, ...Row[]]>();
  for (const row of rows) {
    const group = groups.get(keyOf(row));
    if (group) group.push(row);
    else groups.set(keyOf(row), [row]);
  }
  return [...groups];
}

/** Sorted, and without the absent. */
export function distinct(values: readonly (string | null | undefined)[]): string[] {
  return [...new Set(values)].filter((value) => typeof value === "string").sort();
}

/** The ids that the venue has put in an order, then the others. */
export function inConfiguredOrder(ids: readonly string[], order: readonly string[]): string[] {
  return [...order.filter((id) => ids.includes(id)), ...ids.filter((id) => !order.includes(id))];
}

/** The average of each of `weekdays`, which is null for one that none of the days falls on. */
export function weekdayAverages(
  days: readonly { date: string; value: number }[],
  weekdays: readonly number[],
) {
  return weekdays.map((weekday) => {
    const own = days.filter(({ date }) => weekdayOf(date) === weekday);
    return { weekday, count: own.length, mean: own.length > 0 ? sum(own, "value") / own.length : null };
  });
}
