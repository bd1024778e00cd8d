import { asRows } from "../json-readers";

/** A named window of the day. One that ends before it starts runs past midnight. */
export interface Daypart {
  id: string;
  start: string;
  end: string;
}

export function readDayparts(stored: unknown): Daypart[] {
  return asRows(stored).flatMap(({ id, start, end }) =>
    typeof id === "string" && typeof start === "string" && typeof end === "string"
      ? [{ id, start, end }]
      : [],
  );
}

/** The first daypart that holds the venue's "HH:MM". Its start is inside it, its end outside. */
export function daypartAt(dayparts: readonly Daypart[], time: string): string | undefined {
  return dayparts.find(({ start, end }) =>
    start <= end ? start <= time && time < end : start <= time || time < end,
  )?.id;
}
