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
