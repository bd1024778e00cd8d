// The venue's zones and tables.

import { asInteger, asRows, asText, type Fields } from "./documents";
import { useModule } from "./modules";
import { getSetting, jsonSetting, switchSetting, useSetting } from "./settings";

/** What a row holds beyond these keys, such as its place on the plan, is kept as it is stored. */
export type Zone = Fields & { id: string; name: string };
export type FloorTable = Zone & { zone: string | undefined; seats: number | undefined; active: boolean };

function readNamedRows(stored: unknown): Zone[] {
  return asRows(stored).flatMap((row) => {
    const id = asText(row.id);
    return id ? { ...row, id, name: asText(row.name) ?? id } : [];
  });
}

export const floor = {
  zones: jsonSetting("zones", readNamedRows),
  tables: jsonSetting("tables", (stored): FloorTable[] =>
    readNamedRows(stored).map((row) => ({
      ...row,
      zone: asText(row.zone),
      seats: asInteger(row.seats, 1),
      active: row.active !== false,
    })),
  ),
  /** Dine-in orders open at tables. Without it the plan is only a map. */
  tableService: switchSetting("floor.tableService", true),
};

export function tableName(tableId: string): string {
  return getSetting(floor.tables).find(({ id }) => id === tableId)?.name ?? tableId;
}

export interface SeatingArea {
  /** Absent for the tables whose zone is gone. */
  zone: Zone | undefined;
  tables: FloorTable[];
}

/** The tables at which an order can be opened, zone by zone. Empty without table service. */
export function useSeating(): SeatingArea[] {
  const floorOn = useModule("floor");
  const served = useSetting(floor.tableService);
  const zones = useSetting(floor.zones);
  const tables = useSetting(floor.tables).filter((table) => table.active);
  if (!floorOn || !served) return [];

  const zoneOf = (table: FloorTable) => zones.find(({ id }) => id === table.zone);
  return [...zones, undefined]
    .map((zone) => ({ zone, tables: tables.filter((table) => zoneOf(table) === zone) }))
    .filter((area) => area.tables.length > 0);
}
