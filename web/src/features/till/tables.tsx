// The tables as tiles, zone by zone.

import { Users } from "lucide-react";
import type { ReactNode } from "react";
import { type FloorTable, type SeatingArea, tableLabelOf } from "@/domain/floor";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import type { OrderListRow } from "@/native/bindings.gen";
import { cn, Tile, TONE_SURFACE } from "@/ui";

export function TableTiles({
  seating,
  renderTable,
}: {
  seating: SeatingArea[];
  renderTable(table: FloorTable): ReactNode;
}) {
  const t = useT("tessaron.order");
  return seating.map(({ zone, tables }) => (
    <section key={zone?.id ?? ""} className="flex flex-col gap-1.5">
      <h3 className="eyebrow">{zone?.name ?? t("other_tables")}</h3>
      <div className="grid grid-cols-[repeat(auto-fill,minmax(5rem,1fr))] gap-2">
        {tables.map(renderTable)}
      </div>
    </section>
  ));
}

interface TableTileProps {
  table: FloorTable;
  /** Those that are open at it. */
  orders: OrderListRow[];
  selected?: boolean;
  onPress(): void;
}

export function TableTile({ table, orders, selected, onPress }: TableTileProps) {
  const money = useMoney();
  const taken = orders.length > 0;
  const guests = orders.reduce((sum, order) => sum + (order.guestCount ?? 1), 0);
  return (
    <Tile
      aria-label={tableLabelOf(table, table.id)}
      selected={selected}
      onClick={onPress}
      className={cn(
        "flex-col items-center justify-center gap-0 p-1.5",
        taken && !selected && TONE_SURFACE.warn,
      )}
    >
      <span className="max-w-full truncate font-bold text-body-lg">{table.name}</span>
      <span className={cn("flex items-center gap-1 text-xs tabular-nums", !taken && "text-fg-muted")}>
        <Users />
        {taken && `${guests}/`}
        {table.seats ?? "?"}
      </span>
      {taken && (
        <span className="font-bold text-xs tabular-nums">
          {money(orders.reduce((sum, order) => sum + order.totalMinor, 0))}
        </span>
      )}
    </Tile>
  );
}
