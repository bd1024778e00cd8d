// From what is keyed in about goods that arrived to the lines of their receipt.

import { isCalendarDate } from "@/domain/calendar";
import { unitShareOfPack } from "@/domain/stock";
import type { InventoryReceiveLine, PurchaseLine } from "@/native/bindings.gen";
import { milliOf, type Quantity } from "./keyed-quantity";

/** Something that a delivery may hold: a stock unit, or a line of its purchase order. */
export interface Goods {
  id: string;
  stockUnitId: string;
  name: string;
  unit: string | null;
  packMilli: number | null;
  ordered?: { line: PurchaseLine; outstandingMilli: number };
}

export interface Arrival {
  quantity: Quantity;
  lot: string;
  expiresAt: string;
  /** Of one unit or, when it is counted in packs, of one pack. */
  costMinor?: number;
}

export function problemOf(goods: Goods, { quantity, expiresAt }: Arrival) {
  const milli = milliOf(quantity) ?? 0;
  if (goods.ordered && milli > goods.ordered.outstandingMilli) return "more_than_ordered";
  if (expiresAt.trim() !== "" && !isCalendarDate(expiresAt.trim())) return "bad_expiry";
  return milli > 0 ? undefined : "no_quantity";
}

/** What was ordered arrives at the prices of its order. */
function costsOf({ ordered }: Goods, { quantity: { packMilli }, costMinor }: Arrival) {
  if (ordered) {
    const { unitCostMinor, packCostMinor } = ordered.line;
    return { unitCostMinor: unitCostMinor ?? undefined, packCostMinor: packCostMinor ?? undefined };
  }
  if (costMinor === undefined || !packMilli) return { unitCostMinor: costMinor };
  return { packCostMinor: costMinor, unitCostMinor: unitShareOfPack(costMinor, packMilli) };
}

export function receiveLine(goods: Goods, arrival: Arrival): InventoryReceiveLine {
  return {
    stockUnitId: goods.stockUnitId,
    qtyMilli: milliOf(arrival.quantity) ?? 0,
    packMilli: arrival.quantity.packMilli,
    lot: arrival.lot.trim() || undefined,
    expiresAt: arrival.expiresAt.trim() || undefined,
    ...costsOf(goods, arrival),
  };
}
