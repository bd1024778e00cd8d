// What is on the shelves, and what is on its way to them.

import { unwrap } from "@/native/answer";
import {
  commands,
  type PurchaseLine,
  type PurchaseOrder,
  type PurchasingView,
  type StockMovementView,
  type StockUnitView,
} from "@/native/bindings.gen";
import type { NativeQuery } from "@/native/query";
import { venueSettings } from "@/native/settings.gen";
import { useLocalized } from "./catalog/languages";
import { useCatalog } from "./catalog/published";
import { documentSetting } from "./settings";

export const stockQuery: NativeQuery<StockUnitView[]> = {
  key: ["stock"],
  read: () => unwrap(commands.inventoryStock()),
  reloadOn: ["inventory.", "order.", "item.", "ticket.fired", "return.", "config."],
};

export const purchasingQuery: NativeQuery<PurchasingView> = {
  key: ["purchasing"],
  read: () => unwrap(commands.purchasingBook()),
  reloadOn: ["purchasing.", "inventory.", "config.updated"],
};

/** What the venue records of a delivery's line beside its quantity. */
export const deliveryFields = documentSetting(venueSettings.deliveryFields, (stored) =>
  (["cost", "lot", "expiry"] as const).filter((field) => stored.includes(field)),
);

/** It stands on a shelf: it is still tracked, and is not merely a recipe. */
export function isOnShelf(unit: StockUnitView): boolean {
  return unit.archivedAt === null && unit.mode !== "expanded";
}

/** Nothing until the unit has been counted or received. */
export function availableMilli(unit: StockUnitView): number | undefined {
  return unit.onHandMilli === null ? undefined : unit.onHandMilli - unit.reservedMilli;
}

/** A unit is called what the catalog calls its item, for as long as the catalog has it. */
export function useStockUnitName(): (unit: StockUnitView) => string {
  const localized = useLocalized();
  const catalog = useCatalog().data;
  return ({ id, brand, catalogItemId, name }) =>
    localized(catalog?.find(brand ?? "", catalogItemId ?? "")?.item.name) || name || catalogItemId || id;
}

export function outstandingMilli(book: PurchasingView, order: PurchaseOrder, line: PurchaseLine): number {
  return book.receipts
    .filter(({ receipt, reversed }) => receipt.purchaseOrderId === order.id && !reversed)
    .flatMap(({ receipt }) => receipt.lines.filter(({ purchaseLineId }) => purchaseLineId === line.id))
    .reduce((left, { delivery }) => left - delivery.qtyMilli, line.qtyMilli);
}

/** What a unit's reorder point asks for: nothing, an order up to its par, or only that it has fallen to it. */
export interface ReorderNeed {
  /** Thousandths to order; whole packs when the unit comes in packs. None when there is nothing to suggest. */
  suggestMilli?: number;
  /** The suggestion in packs, when the unit comes in packs. */
  packs?: number;
}

/** Set when the unit has a reorder point and what is available has fallen to it. */
export function reorderNeed(unit: StockUnitView): ReorderNeed | undefined {
  const available = availableMilli(unit);
  if (unit.reorderMilli === null || available === undefined || available > unit.reorderMilli)
    return undefined;
  const shortMilli = unit.parMilli === null ? 0 : unit.parMilli - available;
  if (shortMilli <= 0) return {};
  const pack = unit.packMilli ?? 0;
  if (pack <= 0) return { suggestMilli: shortMilli };
  const packs = Math.ceil(shortMilli / pack);
  return { suggestMilli: packs * pack, packs };
}

/**
 * What one unit costs of a pack's price, rounded half up: the share that the engine checks a delivery and a
 * purchase line against. A pack must hold something.
 */
export function unitShareOfPack(packCostMinor: number, packMilli: number): number {
  if (packMilli <= 0) throw new RangeError("Pack size must be positive");
  const share = (BigInt(packCostMinor) * 2000n + BigInt(packMilli)) / (2n * BigInt(packMilli));
  return Number(share);
}

/** A cost in thousandths of a minor unit, as a price in minor units rounded half up. */
export function costMinorOf(costMilli: number): number {
  return Math.floor((costMilli * 2 + 1000) / 2000);
}

/** The catalog item that a unit is the product's own unit of, read back from its id. */
function catalogTargetOf(stockUnitId: string): { brand: string; catalogItemId: string } | undefined {
  if (!stockUnitId.startsWith("item:")) return undefined;
  const rest = stockUnitId.slice("item:".length);
  const colon = rest.indexOf(":");
  if (colon <= 0) return undefined;
  return { brand: rest.slice(0, colon), catalogItemId: rest.slice(colon + 1) };
}

/** How a stock command names a unit: by its catalog item when it is one's own, else by its id. */
export function stockTargetOf(
  stockUnitId: string,
): { brand: string; catalogItemId: string } | { stockUnitId: string } {
  return catalogTargetOf(stockUnitId) ?? { stockUnitId };
}

export interface Lot {
  movement: StockMovementView;
  receivedMilli: number;
  /** What may be left of it if the oldest lots sell first; unknown while the on-hand is. */
  leftMilli?: number;
}

/** The deliveries that were not taken back, oldest first, what is gone taken from the oldest first. */
export function lotsOf(movements: StockMovementView[], onHandMilli: number | null): Lot[] {
  const receipts = movements.filter(({ kind, reversed }) => kind === "receive" && !reversed).reverse();
  const received = receipts.reduce((sum, { deltaMilli }) => sum + (deltaMilli ?? 0), 0);
  let goneMilli = onHandMilli === null ? 0 : Math.max(0, received - onHandMilli);
  return receipts.map((movement) => {
    const receivedMilli = movement.deltaMilli ?? 0;
    const taken = Math.min(receivedMilli, goneMilli);
    goneMilli -= taken;
    return { movement, receivedMilli, ...(onHandMilli !== null && { leftMilli: receivedMilli - taken }) };
  });
}
