// A quantity of stock as it is keyed in: by its unit, or in whole packs.

import { MILLI, parseQuantity } from "@/domain/measures";

export interface Quantity {
  typed: string;
  /** What one pack holds, while it is counted in packs. */
  packMilli?: number;
}

export function milliOf({ typed, packMilli }: Quantity): number | undefined {
  const milli = parseQuantity(typed);
  return milli !== undefined && packMilli ? (milli / MILLI) * packMilli : milli;
}

/** After a pack's barcode was scanned. What was keyed in by the unit gives way to one pack. */
export function oneMorePack(quantity: Quantity | undefined, packMilli: number): Quantity {
  const packs = quantity?.packMilli ? Number(quantity.typed) : 0;
  return { typed: String(packs + 1), packMilli };
}
