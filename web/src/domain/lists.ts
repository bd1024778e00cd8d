// Changed copies of a list, for editors.

export function replaceAt<T>(list: readonly T[], index: number, entry: T): T[] {
  return list.with(index, entry);
}

/** The list with some fields of its entry at `index` changed. */
export function patchAt<T extends object>(list: readonly T[], index: number, changes: Partial<T>): T[] {
  return list.with(index, { ...(list[index] as T), ...changes });
}

export function removeAt<T>(list: readonly T[], index: number): T[] {
  return list.toSpliced(index, 1);
}

/** Moves an entry up (-1) or down (1); never past either end. */
export function moveBy<T>(list: readonly T[], index: number, offset: number): T[] {
  const target = index + offset;
  if (index < 0 || target < 0 || target >= list.length) return [...list];
  return removeAt(list, index).toSpliced(target, 0, list[index] as T);
}

/** The entries whose key an earlier entry has too. */
export function repeated<T>(list: readonly T[], keyOf: (entry: T) => unknown): T[] {
  const keys = list.map(keyOf);
  return list.filter((_, index) => keys.indexOf(keys[index]) < index);
}

/** The choices that are ticked after one of them was, in their own order. */
export function withTick<T>(choices: readonly T[], ticked: readonly T[], choice: T, on: boolean): T[] {
  return choices.filter((each) => (each === choice ? on : ticked.includes(each)));
}

/** The list with an entry at its end, or without it. */
export function toggled<T>(list: readonly T[] | undefined, entry: T, present: boolean): T[] {
  const others = (list ?? []).filter((each) => each !== entry);
  return present ? [...others, entry] : others;
}

/** For a document that leaves an empty list out. */
export function unlessEmpty<T>(list: T[]): T[] | undefined {
  return list.length > 0 ? list : undefined;
}
