// Everything that the page of one stock unit reads, again after the events that may change it.

import { useBusinessDate } from "@/domain/business-date";
import { stockQuery } from "@/domain/stock";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import type { EventFilter } from "@/native/events";
import { useNative } from "@/native/query";

const UNIT_EVENTS: EventFilter = ["inventory.", "order.", "item.", "config.updated"];
export const MOVEMENTS_SHOWN = 500;

export function useUnitData(stockUnitId: string) {
  const units = useNative(stockQuery, { keepPrevious: true });
  const movements = useNative(
    {
      key: ["stock", "movements", stockUnitId, MOVEMENTS_SHOWN],
      read: () => unwrap(commands.inventoryMovements({ stockUnitId, limit: MOVEMENTS_SHOWN })),
      reloadOn: UNIT_EVENTS,
    },
    { keepPrevious: true },
  );
  const sales = useNative(
    {
      key: ["stock", "sales", stockUnitId],
      read: () => unwrap(commands.inventorySales(stockUnitId)),
      reloadOn: UNIT_EVENTS,
    },
    { keepPrevious: true },
  );
  const reservations = useNative(
    {
      key: ["stock", "reservations", stockUnitId],
      read: () => unwrap(commands.inventoryReservations(stockUnitId)),
      reloadOn: UNIT_EVENTS,
    },
    { keepPrevious: true },
  );
  return {
    units: units.data,
    unitsFailed: units.error && !units.data,
    retry: () => units.refetch(),
    movements: movements.data ?? [],
    sales: sales.data ?? [],
    reservations: reservations.data ?? [],
    businessDate: useBusinessDate(),
  };
}

export type UnitData = ReturnType<typeof useUnitData>;
