// The addresses by which one screen leads to another.

import { declared } from "./feature";
import { passes, useOffered } from "./gate";

export const ORDERS_PATH = "/orders";
export const REPORTS_PATH = "/reports";
export const RESERVATIONS_PATH = "/reservations";

export const customerOrdersPath = (customerId: string) => `${ORDERS_PATH}?customer=${customerId}`;
export const customerReservationsPath = (customerId: string) => `${RESERVATIONS_PATH}?customer=${customerId}`;
export const dayReportPath = (businessDate: string) => `${REPORTS_PATH}?date=${businessDate}`;

/** Whether the signed-in person can open the screen at this path: leave out a link that leads nowhere. */
export function useCanOpen(path: string): boolean {
  const screens = useOffered(declared("screens")).filter((screen) =>
    `${screen.path}/`.startsWith(`${path}/`),
  );
  return screens.some((screen) => passes(screen.navigation?.gate));
}

export const INVENTORY_PATH = "/inventory";

/** The page of one stock unit. */
export const stockUnitPath = (stockUnitId: string) => `${INVENTORY_PATH}/${encodeURIComponent(stockUnitId)}`;

/** The catalog's editor with one item open. */
export const catalogItemPath = (brand: string, itemId: string) =>
  `/settings/catalog?${new URLSearchParams({ brand, item: itemId })}`;
