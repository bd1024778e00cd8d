// Dividing a bill into the orders that it becomes.

import type { ChildDraft } from "@/native/bindings.gen";

export const MIN_PARTS = 2;
export const MAX_PARTS = 12;

export function startingWays(guestCount: number | null): number {
  return Math.min(MAX_PARTS, Math.max(MIN_PARTS, guestCount ?? MIN_PARTS));
}

/** Negative when the amounts claim more than the bill. */
export function outstandingMinor(totalMinor: number, amounts: readonly number[]): number {
  return amounts.reduce((left, amount) => left - amount, totalMinor);
}

/** Nothing until the amounts are the whole bill and each of them is something. */
export function childrenByAmount(totalMinor: number, amounts: readonly number[]): ChildDraft[] | undefined {
  const sound = outstandingMinor(totalMinor, amounts) === 0 && amounts.every((amount) => amount > 0);
  return sound ? amounts.map((amountMinor) => ({ amountMinor })) : undefined;
}

/** By line id, the part that each of its given units went to. Parts count from 0. */
export type Assignment = Readonly<Record<string, readonly number[]>>;

interface Line {
  id: string;
  qty: number;
}

/** Units of a part that is gone, or of a line that has shrunk since, count as not given. */
function partsOf(assignment: Assignment, line: Line, ways: number): number[] {
  return (assignment[line.id] ?? []).filter((part) => part < ways).slice(0, line.qty);
}

export function unitsOn(assignment: Assignment, line: Line, ways: number, part: number): number {
  return partsOf(assignment, line, ways).filter((each) => each === part).length;
}

export function unitsLeft(assignment: Assignment, line: Line, ways: number): number {
  return line.qty - partsOf(assignment, line, ways).length;
}

export function giveUnit(assignment: Assignment, line: Line, ways: number, part: number): Assignment {
  return { ...assignment, [line.id]: [...partsOf(assignment, line, ways), part].slice(0, line.qty) };
}

/** One child for each part that holds units; nothing until every unit is given and two parts hold some. */
export function childrenByItem(
  assignment: Assignment,
  lines: readonly Line[],
  ways: number,
): ChildDraft[] | undefined {
  if (lines.some((line) => unitsLeft(assignment, line, ways) > 0)) return undefined;
  const claimsOf = (part: number) =>
    lines
      .map((line) => ({ orderItemId: line.id, qty: unitsOn(assignment, line, ways, part) }))
      .filter(({ qty }) => qty > 0);
  const children = Array.from({ length: ways }, (_, part) => ({
    guestCount: 1,
    lines: claimsOf(part),
  })).filter((child) => child.lines.length > 0);
  return children.length >= MIN_PARTS ? children : undefined;
}

export function partNumbers(ways: number): number[] {
  return Array.from({ length: ways }, (_, part) => part);
}
