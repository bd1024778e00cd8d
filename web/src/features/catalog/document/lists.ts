// Changes to a list that leave the original as it was.

export type Step = -1 | 1;

/** The list with one entry a place earlier or later; as it is when that would pass an end. */
export function moved<T>(list: T[], index: number, step: Step): T[] {
  const [entry, neighbour] = [list[index], list[index + step]];
  if (entry === undefined || neighbour === undefined) return list;
  return list.with(index, neighbour).with(index + step, entry);
}

export function toggled<T>(list: readonly T[] | undefined, entry: T, present: boolean): T[] {
  const others = (list ?? []).filter((each) => each !== entry);
  return present ? [...others, entry] : others;
}

/** The document leaves an empty list out. */
export function unlessEmpty<T>(list: T[] | undefined): T[] | undefined {
  return list?.length ? list : undefined;
}
