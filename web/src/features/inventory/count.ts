// A stocktake's row as it is keyed in: loose, and in whole packs where the unit comes in them.

import { parseQuantity } from "@/domain/measures";

export interface CountEntry {
  loose: string;
  packs: string;
}

export type CountState = { state: "blank" } | { state: "not_ready" } | { state: "counted"; milli: number };

/** Blank is not counted, never zero; 0 typed is a count of zero. */
export function countOf({ loose, packs }: CountEntry, packMilli: number | null): CountState {
  const [looseText, packText] = [loose.trim(), packMilli ? packs.trim() : ""];
  if (!looseText && !packText) return { state: "blank" };
  const looseMilli = looseText ? parseQuantity(looseText) : 0;
  if (looseMilli === undefined || looseMilli < 0) return { state: "not_ready" };
  if (packText && !/^\d+$/.test(packText)) return { state: "not_ready" };
  const milli = looseMilli + Number(packText || 0) * (packMilli ?? 0);
  return Number.isSafeInteger(milli) ? { state: "counted", milli } : { state: "not_ready" };
}
