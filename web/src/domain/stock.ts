// What is on the shelves, and what is on its way to them.

import { unwrap } from "@/native/answer";
import {
  commands,
  type PurchaseLine,
  type PurchaseOrder,
  type PurchasingView,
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
  reloadOn: ["purchasing.", "inventory."],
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
