// How far the kitchen has got with an accepted order: its dishes by station, each with its state.

import { quantityText } from "@/domain/measures";
import { useSetting } from "@/domain/settings";
import { stationName, stations } from "@/domain/stations";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { ticketsOf } from "./actions";

export function KitchenProgress({ localOrderId }: { localOrderId: string }) {
  const t = useT("tessaron.delivery");
  const kds = useT("tessaron.kds");
  const all = useSetting(stations);
  const tickets = useNative({
    key: ["deliveryKitchen", localOrderId],
    read: () => ticketsOf(localOrderId),
    reloadOn: ["ticket.", "order.", "external_order."],
  });
  // The kitchen screen's own column for each dish, and "Served" once it has left the pass.
  const stateText = (state: string) => (state === "served" ? kds("state_served") : kds(`column_${state}`));
  return (
    <section className="flex flex-col gap-1 rounded-lg bg-fg/5 p-2 text-caption">
      <h3 className="font-bold">{t("kitchen_progress")}</h3>
      {tickets.isError ? (
        <p className="text-fg-muted">{t("kitchen_progress_unavailable")}</p>
      ) : (
        tickets.data?.map((ticket) => (
          <div key={ticket.id}>
            <p className="font-semibold">{stationName(all, ticket.station)}</p>
            <ul>
              {ticket.items
                .filter((dish) => dish.status !== "voided")
                .map((dish) => (
                  <li key={dish.orderItemId} className="flex gap-2">
                    <span className="tabular-nums">
                      {dish.measure ? quantityText(dish.qtyMilli, dish.measure) : `${dish.qty}×`}
                    </span>
                    <span className="min-w-0 flex-1 truncate">{dish.name}</span>
                    <span className="font-semibold">{stateText(dish.kitchenState)}</span>
                  </li>
                ))}
            </ul>
          </div>
        ))
      )}
    </section>
  );
}
