// A delivery as it is keyed in, line by line, and the lines that the engine is sent.

import { isCalendarDate } from "@/domain/calendar";
import { MILLI, parseQuantity } from "@/domain/measures";
import { unitShareOfPack } from "@/domain/stock";
import type { InventoryReceiveLine } from "@/native/bindings.gen";

/** What a line receives: a catalog item, tracked on the spot if it is not yet, or a custom unit. */
export type Target = { brand: string; catalogItemId: string } | { stockUnitId: string };

export interface DeliveryLine {
  key: string;
  target: Target;
  name: string;
  unit: string | null;
  /** What one pack of the unit holds; none when it is not bought in packs. */
  packMilli: number | null;
  inPacks: boolean;
  quantity: string;
  /** Of one piece or, counted in packs, of one pack. */
  costMinor?: number;
  lot: string;
  expiresAt: string;
}

export interface Fields {
  cost: boolean;
  lot: boolean;
  expiry: boolean;
}

const sameTarget = (a: Target, b: Target) =>
  "stockUnitId" in a
    ? "stockUnitId" in b && a.stockUnitId === b.stockUnitId
    : "brand" in b && a.brand === b.brand && a.catalogItemId === b.catalogItemId;

/** Thousandths of the unit, or nothing while the quantity is not a number above zero (whole in packs). */
export function lineMilli({ quantity, inPacks, packMilli }: DeliveryLine): number | undefined {
  const typed = parseQuantity(quantity);
  if (typed === undefined || typed <= 0) return undefined;
  if (!(inPacks && packMilli)) return typed;
  if (typed % MILLI !== 0) return undefined;
  const milli = (typed / MILLI) * packMilli;
  return Number.isSafeInteger(milli) ? milli : undefined;
}

/** The boxes of a line that hold what cannot be received, so that each can be marked where it is. */
export function lineFaults(line: DeliveryLine, fields: Fields) {
  const expiry = line.expiresAt.trim();
  return {
    quantity: lineMilli(line) === undefined,
    cost: fields.cost && line.costMinor !== undefined && !(line.costMinor >= 0),
    expiry: fields.expiry && expiry !== "" && !isCalendarDate(expiry),
  };
}

export function isLineReady(line: DeliveryLine, fields: Fields): boolean {
  return !Object.values(lineFaults(line, fields)).some(Boolean);
}

export function receiveLineOf(line: DeliveryLine, fields: Fields): InventoryReceiveLine {
  const qtyMilli = lineMilli(line) ?? 0;
  const cost = fields.cost ? line.costMinor : undefined;
  const packed = line.inPacks && line.packMilli ? line.packMilli : undefined;
  const costs =
    cost === undefined
      ? {}
      : packed
        ? { packCostMinor: cost, unitCostMinor: unitShareOfPack(cost, packed) }
        : { unitCostMinor: cost };
  const lot = fields.lot ? line.lot.trim() : "";
  const expiresAt = fields.expiry ? line.expiresAt.trim() : "";
  return {
    ...line.target,
    qtyMilli,
    ...(packed && { packMilli: packed }),
    ...costs,
    ...(lot && { lot }),
    ...(expiresAt && { expiresAt }),
  };
}

export interface Arrival {
  target: Target;
  name: string;
  unit: string | null;
  packMilli: number | null;
  /** Picked from the list and by a pack's code it is counted in packs, scanned as a product in pieces. */
  inPacks: boolean;
  lot?: string;
  expiresOn?: string;
}

/**
 * One more of what was picked or scanned: 1 is added to the line of the same unit, lot and way of counting, or a
 * new line is started. A scanned best-before goes only to a line that has none.
 */
export function addArrival(lines: DeliveryLine[], arrival: Arrival, key: string): DeliveryLine[] {
  const inPacks = arrival.inPacks && Boolean(arrival.packMilli);
  const lot = arrival.lot ?? "";
  const index = lines.findIndex(
    (line) => sameTarget(line.target, arrival.target) && line.lot === lot && line.inPacks === inPacks,
  );
  const existing = lines[index];
  if (!existing) {
    const { target, name, unit, packMilli } = arrival;
    const fresh = { key, target, name, unit, packMilli, inPacks, quantity: "1", lot };
    return [...lines, { ...fresh, expiresAt: arrival.expiresOn ?? "" }];
  }
  const counted = parseQuantity(existing.quantity);
  const quantity = counted === undefined ? "1" : String((counted + MILLI) / MILLI);
  const expiresAt = existing.expiresAt || (arrival.expiresOn ?? "");
  return lines.with(index, { ...existing, quantity, expiresAt });
}
