import { TriangleAlert, Users } from "lucide-react";
import { useDates } from "@/domain/dates";
import { useMoney } from "@/domain/money";
import { startOf } from "@/domain/reservations";
import { useT } from "@/i18n";
import { cn, TONE_SURFACE } from "@/ui";
import { TableShape, tint } from "../plan/pieces";
import type { PlanTable } from "../plan/plan";
import { ageText, guestsOf, orderColor, type TableLook, type TableState } from "./table-state";

const SURFACES: Record<TableLook, string | undefined> = {
  free: undefined,
  occupied: cn(TONE_SURFACE.ok, "border-status-ok"),
  long: cn(TONE_SURFACE.warn, "border-status-warn"),
  reserved: cn(TONE_SURFACE.info, "border-status-info"),
};

export const CHOSEN_RING = "outline-3 outline-primary outline-offset-1";
export const DETAIL_LINE = "flex max-w-full items-center gap-0.5 whitespace-nowrap text-[0.8em]";

/** A table lower than this has room for one line under its name. */
const ROOMY_UNITS = 8;
const STRIPE_PX = 10;

function stripes(orderCount: number): string {
  const bands = Array.from(
    { length: orderCount },
    (_, index) => `${tint(orderColor(index), 22)} ${index * STRIPE_PX}px ${(index + 1) * STRIPE_PX}px`,
  );
  return `repeating-linear-gradient(135deg, ${bands.join(", ")})`;
}

export function SeatCount({ table, guests = 0 }: { table: PlanTable; guests?: number }) {
  const t = useT("tessaron.floor");
  const crowded = guests > (table.seats ?? guests);
  return (
    <span className={cn("inline-flex items-center gap-0.5", crowded && "font-bold text-status-danger-fg")}>
      {crowded ? <TriangleAlert aria-label={t("over_capacity")} /> : <Users />}
      {guests > 0 && `${guests}/`}
      {table.seats ?? "?"}
    </span>
  );
}

interface LiveTableProps {
  table: PlanTable;
  state: TableState;
  chosen: boolean;
  onPress(): void;
}

export function LiveTable({ table, state, chosen, onPress }: LiveTableProps) {
  const t = useT("tessaron.floor");
  const money = useMoney();
  const { timeOfDay } = useDates();
  const { look, orders, booking } = state;
  const shared = orders.length > 1;
  const guests = orders.reduce((sum, order) => sum + guestsOf(order), 0);
  const takenSeats = orders.flatMap((order, index) =>
    Array<string>(Math.min(guestsOf(order), table.seats ?? 0)).fill(
      shared ? orderColor(index) : "currentColor",
    ),
  );

  return (
    <TableShape
      table={table}
      aria-description={t(`legend_${look}`)}
      surface={SURFACES[look]}
      takenSeats={takenSeats}
      className={cn("active:brightness-95", chosen && CHOSEN_RING)}
      style={{ backgroundImage: shared ? stripes(orders.length) : undefined }}
      onClick={onPress}
    >
      <span className={cn("flex max-w-full items-center", table.h < ROOMY_UNITS ? "gap-2" : "flex-col")}>
        {orders.length > 0 && (
          <span className={cn(DETAIL_LINE, "font-bold")}>
            {money(orders.reduce((sum, order) => sum + order.totalMinor, 0))}
          </span>
        )}
        {look === "reserved" && booking && (
          <span className="max-w-full truncate font-bold text-[0.8em]">{booking.partyName}</span>
        )}
        <span className={cn(DETAIL_LINE, "flex-wrap justify-center gap-x-1.5 gap-y-0 text-[0.72em]")}>
          <SeatCount table={table} guests={guests} />
          {orders.length > 0 ? ageText(state.ageMinutes) : booking && timeOfDay(startOf(booking).time)}
        </span>
      </span>
    </TableShape>
  );
}

export function Legend({ looks }: { looks: TableLook[] }) {
  const t = useT("tessaron.floor");
  return (
    <ul className="flex flex-wrap gap-x-4 gap-y-1 text-caption text-fg-muted">
      {looks.map((look) => (
        <li key={look} className="flex items-center gap-1.5">
          <span
            className={cn(
              "size-3.5 rounded-sm border-2 border-border-strong bg-surface-elevated",
              SURFACES[look],
            )}
          />
          {t(`legend_${look}`)}
        </li>
      ))}
    </ul>
  );
}
