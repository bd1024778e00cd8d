// Sales made without the till, for tests of what comes after them.

import type { OrderView } from "@/native/bindings.gen";
import { DEMO_MENU } from "./demo-menu.ts";
import type { Host } from "./host.ts";

interface Sale {
  /** Counts by item id. */
  items: Record<string, number>;
  tableId?: string;
  tabName?: string;
  customerId?: string;
  /** Who serves it, when that is not the owner. */
  staffId?: string;
  /** Without it the order stays open. */
  paidBy?: "cash" | "card";
}

const ITEMS = DEMO_MENU.brands.flatMap(({ sections }) => sections).flatMap(({ items }) => items ?? []);

export async function ringUp(host: Host, { items, tableId, tabName, customerId, staffId, paidBy }: Sale) {
  const kind = tableId
    ? ({ orderType: "dine_in", channel: "dine_in", guestCount: 2 } as const)
    : ({ orderType: "take_away", channel: "takeaway" } as const);
  const opened = await host.submit("order.open", { ...kind, brand: "house", tableId, tabName }, staffId);
  const orderId = opened.events[0]?.orderId ?? "";
  const read = () => host.invoke<OrderView>("get_order", { orderId });

  if (customerId) await host.submit("order.assign_customer", { orderId, customerId });
  for (const [catalogItemId, qty] of Object.entries(items)) {
    const unitPriceMinor = ITEMS.find(({ id }) => id === catalogItemId)?.priceMinor ?? 0;
    await host.submit("item.add", { orderId, brand: "house", catalogItemId, qty, unitPriceMinor }, staffId);
  }
  if (paidBy)
    await host.submit("tender.apply", { orderId, method: paidBy, amountMinor: (await read()).totalMinor });
  return read();
}

/** A dish by its item id and price, `qty` times, or weighed as thousandths of its measure. */
export type Dish = [catalogItemId: string, unitPriceMinor: number, qty?: number, qtyMilli?: number];

/** Opens a tab in `tabName` with the dishes on it and sends it to the kitchen; answers the order's id. */
export async function sendTab(host: Host, tabName: string, dishes: Dish[]): Promise<string> {
  const opened = await host.submit("order.open", {
    orderType: "dine_in",
    channel: "dine_in",
    brand: "house",
    tabName,
  });
  const orderId = opened.events[0]?.orderId as string;
  for (const [catalogItemId, unitPriceMinor, qty = 1, qtyMilli] of dishes)
    await host.submit("item.add", { orderId, brand: "house", catalogItemId, qty, qtyMilli, unitPriceMinor });
  await host.submit("order.send", { orderId });
  return orderId;
}
