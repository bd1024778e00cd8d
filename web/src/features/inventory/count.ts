// A stocktake's row as it is keyed in: loose, and in whole packs where the unit comes in them.

import { parseQuantity } from "@/domain/measures";

export interface CountEntry {
  loose: string;
  packs: string;
}

export type CountState =
  | { state: "blank" }
  /** `wrong` is the box that holds what is no count. */
  | { state: "not_ready"; wrong: "loose" | "packs" }
  | { state: "counted"; milli: number };

/** Blank is not counted, never zero; 0 typed is a count of zero. */
export function countOf({ loose, packs }: CountEntry, packMilli: number | null): CountState {
  const [looseText, packText] = [loose.trim(), packMilli ? packs.trim() : ""];
  if (!looseText && !packText) return { state: "blank" };
  const looseMilli = looseText ? parseQuantity(looseText) : 0;
  if (looseMilli === undefined || looseMilli < 0) return { state: "not_ready", wrong: "loose" };
  if (packText && !/^\d+$/.test(packText)) return { state: "not_ready", wrong: "packs" };
  const milli = looseMilli + Number(packText || 0) * (packMilli ?? 0);
  if (Number.isSafeInteger(milli)) return { state: "counted", milli };
  return { state: "not_ready", wrong: packText ? "packs" : "loose" };
}
