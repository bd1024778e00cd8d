import { useDates } from "@/domain/dates";
import { textOr } from "@/domain/labels";
import { useSetting } from "@/domain/settings";
import { stations } from "@/domain/stations";
import { useT } from "@/i18n";
import type { OrderTicketView } from "@/native/bindings.gen";
import { Detail, Details } from "@/ui";
import { joined } from "../words";
import { isStoreOrder } from "./external-order";
import type { OrderRecord } from "./record";
import { timeBetween } from "./timeline";

export function KitchenTickets({ order, tickets }: OrderRecord) {
  const t = useT("tessaron");
  const dates = useDates();
  const known = useSetting(stations);
  if (tickets.length === 0) return null;

  const stationName = (stationId: string) =>
    known.find(({ id }) => id === stationId)?.name ??
    textOr(`tessaron.orders.station_${stationId}`, stationId);
  const progress = ({ firedAt, readyAt, status }: OrderTicketView) =>
    readyAt
      ? t("orders.ready_in", { time: timeBetween(firedAt, readyAt) })
      : t(`order.kitchen_state.${status}`);

  return (
    <Details className="gap-1 text-caption">
      {tickets.map((ticket) => (
        <Detail
          key={ticket.station + ticket.firedAt}
          label={isStoreOrder(order) ? t("orders.station_counter") : stationName(ticket.station)}
        >
          {joined(dates.time(ticket.firedAt), progress(ticket))}
        </Detail>
      ))}
    </Details>
  );
}
