// Putting an item on the order, and changing how many there are of it.

import type { CatalogEntry } from "@/domain/catalog/published";
import { submitOnOrder } from "@/domain/orders/submit";
import { listedPrice } from "@/domain/pricing/price-lists";
import type { ItemAddPayload, ItemModifier, OrderItemView, OrderView } from "@/native/bindings.gen";
import { awaitedQty, inTurn, useWaiting } from "../turns";
import type { Sale } from "../use-sale";

export interface LineOptions {
  modifiers: ItemModifier[];
  note: string;
  toGo: boolean;
}

export type LineDraft = Partial<LineOptions> & Pick<ItemAddPayload, "qtyMilli" | "labelPriceMinor">;

function modifierKey(modifiers: readonly ItemModifier[] = []): string {
  return JSON.stringify(modifiers.map(({ groupId, modifierId }) => [groupId, modifierId]).sort());
}

/** The line that one more of the same would only raise. */
export function twinLine(order: OrderView | undefined, { brand, item }: CatalogEntry, draft: LineDraft) {
  if (!order || draft.qtyMilli) return undefined;
  const toGo = draft.toGo || order.orderType !== "dine_in";
  return order.items.find(
    (line) =>
      line.catalogItemId === item.id &&
      line.brand === brand &&
      line.status === "pending" &&
      !line.measure &&
      line.toGo === toGo &&
      (line.note ?? "") === (draft.note ?? "") &&
      modifierKey(line.modifiers) === modifierKey(draft.modifiers) &&
      !order.discounts.some((discount) => discount.orderItemId === line.id),
  );
}

function previewOfStep(line: OrderItemView, step: number) {
  return { lineId: line.id, qty: (awaitedQty(useWaiting.getState(), line.id) ?? line.qty) + step };
}

export function addPayload(
  orderId: string,
  { brand, item }: CatalogEntry,
  list: Sale["priceList"],
  draft: LineDraft = {},
): ItemAddPayload {
  return {
    orderId,
    catalogItemId: item.id,
    brand,
    qty: 1,
    qtyMilli: draft.qtyMilli,
    labelPriceMinor: draft.labelPriceMinor,
    unitPriceMinor: listedPrice(list, item.id, item.priceMinor),
    modifiers: draft.modifiers ?? [],
    note: draft.note || undefined,
    toGo: draft.toGo || undefined,
  };
}

export function addLine(
  sale: Sale & { orderId: string },
  entry: CatalogEntry,
  name: string,
  draft: LineDraft,
): Promise<boolean> {
  function add(order: OrderView | undefined) {
    const twin = twinLine(order, entry, draft);
    return twin
      ? submitOnOrder("item.set_qty", { orderItemId: twin.id, qty: twin.qty + 1 })
      : submitOnOrder("item.add", addPayload(sale.orderId, entry, sale.priceList, draft));
  }
  const shownTwin = twinLine(sale.order, entry, draft);
  return inTurn(sale.orderId, add, shownTwin ? previewOfStep(shownTwin, 1) : { name });
}

/** One more or one fewer, counted from whatever the line holds when its turn comes. None left removes it. */
export function stepLine(line: OrderItemView, step: number): Promise<boolean> {
  async function change(order: OrderView | undefined) {
    const current = order?.items.find(({ id }) => id === line.id);
    if (!current) return undefined;
    const qty = current.qty + step;
    return qty > 0
      ? submitOnOrder("item.set_qty", { orderItemId: line.id, qty })
      : submitOnOrder("item.remove", { orderItemId: line.id });
  }
  return inTurn(line.orderId, change, previewOfStep(line, step));
}
