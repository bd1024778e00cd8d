// Keeping the boxes, cups and deposits of a take-away or delivery order in step with what it holds.

import { useEffect, useEffectEvent } from "react";
import type { Catalog, CatalogEntry } from "@/domain/catalog/published";
import { useModule } from "@/domain/modules";
import { isLive, isUnseen } from "@/domain/orders/describe";
import { submitOnOrder } from "@/domain/orders/submit";
import type { OrderItemView, OrderView } from "@/native/bindings.gen";
import { inTurn } from "../turns";
import type { Sale } from "../use-sale";
import { addPayload } from "./lines";

type ItemOnOrder = Pick<OrderItemView, "orderId" | "brand" | "catalogItemId">;

const keyOf = ({ orderId, brand, catalogItemId }: ItemOnOrder) => `${orderId}:${brand}:${catalogItemId}`;

const changedByHand = new Set<string>();

/** Someone has decided how many of this item the order gets, and is not overruled afterwards. */
export function leaveToStaff(item: ItemOnOrder) {
  changedByHand.add(keyOf(item));
}

/** Brings one packaging item to the wanted quantity: 0 removes its line. */
interface PackagingStep {
  entry: CatalogEntry;
  line: OrderItemView | undefined;
  qty: number;
}

function wantedPackaging(order: OrderView, catalog: Catalog): Map<CatalogEntry, number> {
  const wanted = new Map<CatalogEntry, number>();
  for (const line of order.items.filter(isLive)) {
    const sold = catalog.find(line.brand, line.catalogItemId);
    if (!sold) continue;
    if (sold.item.packagingClass) {
      if (isCarried(catalog, sold)) wanted.set(sold, wanted.get(sold) ?? 0);
      continue;
    }
    for (const { itemId, qty = 1 } of sold.item.packagingItems ?? []) {
      const packaging = catalog.find(line.brand, itemId);
      if (!packaging?.item.packagingClass) continue;
      wanted.set(packaging, (wanted.get(packaging) ?? 0) + line.qty * Math.max(1, Math.floor(qty)));
    }
  }
  return wanted;
}

function isCarried(catalog: Catalog, packaging: CatalogEntry): boolean {
  return catalog.entries.some(
    ({ brand, item }) =>
      brand === packaging.brand && item.packagingItems?.some(({ itemId }) => itemId === packaging.item.id),
  );
}

export function packagingSteps(order: OrderView, catalog: Catalog): PackagingStep[] {
  return [...wantedPackaging(order, catalog)].flatMap(([entry, qty]) => {
    const key = keyOf({ orderId: order.id, brand: entry.brand, catalogItemId: entry.item.id });
    const [line, ...more] = order.items.filter((each) => keyOf(each) === key);
    // A second line, or a comped one, is someone's own doing too, if on another device.
    const byHand = changedByHand.has(key) || more.length > 0 || (line && !isUnseen(line));
    return byHand || line?.qty === qty ? [] : { entry, line, qty };
  });
}

function takeStep(orderId: string, { entry, line, qty }: PackagingStep, list: Sale["priceList"]) {
  if (!line) return submitOnOrder("item.add", { ...addPayload(orderId, entry, list), qty });
  if (qty === 0) return submitOnOrder("item.remove", { orderItemId: line.id });
  return submitOnOrder("item.set_qty", { orderItemId: line.id, qty });
}

/** Runs once for each change of the lines. The parts of a split keep the packaging that they were given. */
export function usePackaging({ order, editable, priceList }: Sale, catalog: Catalog | undefined) {
  const packs =
    useModule("packaging") &&
    editable &&
    order?.orderType !== "dine_in" &&
    !order?.parentOrderId &&
    !order?.platform;
  const lines =
    packs && catalog && order?.items.map(({ id, qty, status }) => `${id} ${qty} ${status}`).join();

  const catchUp = useEffectEvent(() => {
    if (!order || !catalog) return;
    void inTurn(order.id, async (current) => {
      const steps = current?.status === "open" ? packagingSteps(current, catalog) : [];
      for (const step of steps) await takeStep(order.id, step, priceList);
    });
  });
  useEffect(() => {
    if (lines) catchUp();
  }, [lines]);
}
