// From what is keyed in about goods that arrived to the lines of their receipt.

import { isCalendarDate } from "@/domain/calendar";
import { unitShareOfPack } from "@/domain/stock";
import type { InventoryReceiveLine, PurchaseLine } from "@/native/bindings.gen";
import { milliOf, oneMorePack, type Quantity } from "./keyed-quantity";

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

/** One line of the delivery: goods of one lot. */
export interface DeliveryLine {
  key: string;
  goods: Goods;
  arrival: Arrival;
}

/** What a barcode said about the goods it names. */
export interface Scanned {
  packMilli?: number;
  batchCode?: string;
  expiresOn?: string;
}

/** The delivery's fields that a scan may fill. */
export interface ScanFields {
  lot: boolean;
  expiry: boolean;
}

/**
 * The line that a pick or a scan leads to. Goods of another lot are a line of their own, so that a
 * second case never relabels the first; a scanned best-before fills only a line that has none.
 */
export function lineToEdit(
  lines: DeliveryLine[],
  goods: Goods,
  { packMilli, batchCode, expiresOn }: Scanned,
  fields: ScanFields,
  newKey: () => string,
): DeliveryLine {
  const lot = fields.lot ? (batchCode?.trim() ?? "") : "";
  const ofGoods = lines.filter((line) => line.goods.id === goods.id);
  const earlier = lot
    ? ofGoods.find(({ arrival }) => arrival.lot.trim() === lot)
    : (ofGoods.find(({ arrival }) => arrival.lot.trim() === "") ??
      (batchCode === undefined ? ofGoods[0] : undefined));
  const arrival = earlier?.arrival ?? {
    quantity: { typed: "", packMilli: goods.packMilli ?? undefined },
    lot,
    expiresAt: "",
  };
  return {
    key: earlier?.key ?? newKey(),
    goods,
    arrival: {
      ...arrival,
      quantity:
        packMilli && packMilli === goods.packMilli
          ? oneMorePack(arrival.quantity, packMilli)
          : arrival.quantity,
      expiresAt: arrival.expiresAt.trim() || (fields.expiry && expiresOn) || arrival.expiresAt,
    },
  };
}

/** What the other lines of the delivery already bring of the same goods. */
export function elsewhereMilli(lines: DeliveryLine[], { key, goods }: DeliveryLine): number {
  return lines
    .filter((line) => line.key !== key && line.goods.id === goods.id)
    .reduce((sum, { arrival }) => sum + (milliOf(arrival.quantity) ?? 0), 0);
}

export function problemOf(goods: Goods, { quantity, expiresAt }: Arrival, elsewhere = 0) {
  const milli = milliOf(quantity) ?? 0;
  if (goods.ordered && milli + elsewhere > goods.ordered.outstandingMilli) return "more_than_ordered";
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
