// What a packer has put in the bag of a store order, and how that adds up.

import type { BoardOrder, BoardOrderItem } from "@/domain/external-order/board-order";
import type { ExternalPickCount, ExternalPickReplacement } from "@/native/bindings.gen";

export interface PackingState {
  packed: ExternalPickCount[];
  unavailable: string[];
  replacements: ExternalPickReplacement[];
}

export const NO_PACKING: PackingState = { packed: [], unavailable: [], replacements: [] };

export function countOf(packing: PackingState | undefined, externalId: string): number {
  return packing?.packed.find((entry) => entry.externalId === externalId)?.count ?? 0;
}

export function replacementOf(packing: PackingState | undefined, externalId: string) {
  return packing?.replacements.find((entry) => entry.forExternalId === externalId);
}

const isUnavailable = (packing: PackingState | undefined, item: BoardOrderItem) =>
  packing?.unavailable.includes(item.externalId) ?? false;

/** Packed of all there is to pack: the available lines' quantities, each counted up to its quantity. */
export function packedCount(order: BoardOrder, packing: PackingState | undefined) {
  let packed = 0;
  let total = 0;
  for (const item of order.items) {
    if (isUnavailable(packing, item)) continue;
    total += item.quantity;
    packed += Math.min(countOf(packing, item.externalId), item.quantity);
  }
  return { packed, total };
}

/** A line's price: its unit price with its modifiers', times its quantity. */
export const lineTotal = (item: BoardOrderItem) =>
  (item.unitPrice + item.modifiers.reduce((sum, modifier) => sum + modifier.price, 0)) * item.quantity;

/**
 * What the order was worth and what the bag holds: each available line up to what was packed of it (all of
 * it while uncounted), no unavailable line, and the replacements that stand in for unavailable lines.
 */
export function basketValues(order: BoardOrder, packing: PackingState | undefined) {
  let ordered = 0;
  let bag = 0;
  for (const item of order.items) {
    const unit = item.unitPrice + item.modifiers.reduce((sum, modifier) => sum + modifier.price, 0);
    ordered += unit * item.quantity;
    if (isUnavailable(packing, item)) {
      const replacement = replacementOf(packing, item.externalId);
      if (replacement) bag += replacement.unitPriceMinor * replacement.qty;
      continue;
    }
    const counted = packing?.packed.find((entry) => entry.externalId === item.externalId);
    bag += unit * (counted ? Math.min(counted.count, item.quantity) : item.quantity);
  }
  return { ordered, bag };
}
