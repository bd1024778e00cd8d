import { Ban } from "lucide-react";
import { useState } from "react";
import { quantityText } from "@/domain/measures";
import { type Station, stationName } from "@/domain/stations";
import { useT } from "@/i18n";
import type { KdsTicketView } from "@/native/bindings.gen";
import { Button } from "@/ui";
import { cardPlace } from "./describe";
import { markSeen, readSeen } from "./seen";

interface CancelledProps {
  tickets: KdsTicketView[];
  expo: boolean;
  stations: Station[];
}

/** The tickets that the front called off, until a cook says they have seen each. */
export function CancelledTickets({ tickets, expo, stations }: CancelledProps) {
  const t = useT("tessaron.kds");
  const [seen, setSeen] = useState(readSeen);
  const shown = tickets.filter(({ id }) => !seen.includes(id));
  if (shown.length === 0) return null;
  return (
    <section
      aria-label={t("cancelled_title")}
      className="flex shrink-0 flex-col gap-2 border-status-danger border-b-2 bg-status-danger-surface px-4 py-2"
    >
      <h2 className="flex items-center gap-2 font-extrabold text-status-danger-fg text-title">
        <Ban aria-hidden className="size-6" />
        {t("cancelled_title")}
      </h2>
      <ul className="flex flex-wrap gap-2">
        {shown.map((ticket) => (
          <li
            key={ticket.id}
            className="flex min-w-64 items-start gap-3 rounded-xl border-2 border-status-danger bg-surface p-3"
          >
            <div className="min-w-0 flex-1">
              <p className="font-bold text-title">
                {[ticket.orderNumber === null ? "" : `#${ticket.orderNumber}`, cardPlace(ticket)]
                  .filter(Boolean)
                  .join(" · ")}
                {expo && (
                  <span className="ms-2 text-fg-muted">[{stationName(stations, ticket.station)}]</span>
                )}
              </p>
              <ul className="text-body-lg text-fg-muted line-through">
                {ticket.items.map((dish) => (
                  <li key={dish.orderItemId}>
                    {dish.measure ? quantityText(dish.qtyMilli, dish.measure) : `${dish.qty}×`} {dish.name}
                  </li>
                ))}
              </ul>
            </div>
            <Button variant="destructive" onClick={() => setSeen(markSeen(ticket.id))}>
              {t("cancelled_seen")}
            </Button>
          </li>
        ))}
      </ul>
    </section>
  );
}
