// The venue's zones and tables.

import { t } from "@/i18n";
import type { FloorZone, FloorTable as StoredTable } from "@/native/bindings.gen";
import type { Kept } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { asChoice, asInteger, asText, parseJson } from "./json-readers";
import { isModuleOn, useModule } from "./modules";
import { defineSetting, documentSetting, getSetting, useSetting, useSettingsStore } from "./settings";

/** What a row holds beyond these keys, such as its place on the plan, is kept as it is stored. */
export type Zone = Kept<FloorZone> & { id: string; name: string };
export type FloorTable = Kept<StoredTable> & {
  id: string;
  name: string;
  zone: string | undefined;
  seats: number | undefined;
  active: boolean;
};

function named<Row extends Kept<FloorZone | StoredTable>>(row: Row): (Row & { id: string; name: string })[] {
  const id = asText(row.id);
  return id ? [{ ...row, id, name: asText(row.name) ?? id }] : [];
}

export const floor = {
  zones: documentSetting(venueSettings.zones, (stored): Zone[] => stored.flatMap(named)),
  tables: documentSetting(venueSettings.tables, (stored): FloorTable[] =>
    stored.flatMap(named).map((row) => ({
      ...row,
      zone: asText(row.zone),
      seats: asInteger(row.seats, 1),
      active: row.active !== false,
    })),
  ),
  /** The stored choice alone, which `runsTableService` reads: nothing until the venue has made one. */
  tableService: defineSetting<boolean | undefined>(
    venueSettings.tableService,
    (text) => asChoice(parseJson(text), [true, false]),
    String,
  ),
};

/**
 * Whether dine-in orders open at tables; without it the plan is only a map. Until the venue chooses, it
 * follows the floor plan's own switch.
 */
export function runsTableService(): boolean {
  return getSetting(floor.tableService) ?? isModuleOn("floor");
}

export function useTableService(): boolean {
  return useSettingsStore(runsTableService);
}

export function tableName(tableId: string): string {
  return getSetting(floor.tables).find(({ id }) => id === tableId)?.name ?? tableId;
}

const NUMBER = /^\d+$/;

/**
 * What a table is called wherever an order is placed at it: its own name ("Window", "Table 4"), or "Table 7"
 * for a table whose name is only its number, and for one that has no name but its id.
 */
export function tableLabelOf(table: Pick<FloorTable, "id" | "name"> | undefined, tableId: string): string {
  const name = table?.name.trim();
  const own = name && name !== tableId ? name : undefined;
  return own && !NUMBER.test(own) ? own : t("tessaron.table", { id: own ?? tableId });
}

export function tableLabel(tableId: string): string {
  return tableLabelOf(
    getSetting(floor.tables).find(({ id }) => id === tableId),
    tableId,
  );
}

export interface SeatingArea {
  /** Absent for the tables whose zone is gone. */
  zone: Zone | undefined;
  tables: FloorTable[];
}

/** The tables at which an order can be opened, zone by zone. Empty without table service. */
export function useSeating(): SeatingArea[] {
  const floorOn = useModule("floor");
  const served = useTableService();
  const zones = useSetting(floor.zones);
  const tables = useSetting(floor.tables).filter((table) => table.active);
  if (!floorOn || !served) return [];

  const zoneOf = (table: FloorTable) => zones.find(({ id }) => id === table.zone);
  return [...zones, undefined]
    .map((zone) => ({ zone, tables: tables.filter((table) => zoneOf(table) === zone) }))
    .filter((area) => area.tables.length > 0);
}
