// The calls that the kitchen raised about a card.

import { BellRing } from "lucide-react";
import { type Station, stationName } from "@/domain/stations";
import { useT } from "@/i18n";
import { Button } from "@/ui";
import type { CardAct } from "./act";
import type { Card } from "./board";

/** The calls raised about this card: for the whole ticket, or naming one of its dishes. */
export function Calls({ card, stations, act }: { card: Card; stations: Station[]; act: CardAct }) {
  const t = useT("tessaron.kds");
  const station = stationName(stations, card.ticket.station);
  const ids = new Set(card.dishes.map((dish) => dish.orderItemId));
  const calls = card.ticket.flags.filter(
    (flag) => !flag.orderItemIds || flag.orderItemIds.some((id) => ids.has(id)),
  );
  if (calls.length === 0) return null;
  return (
    <ul className="flex flex-col gap-1.5">
      {calls.map((flag) => {
        const named = card.ticket.items.filter((dish) => flag.orderItemIds?.includes(dish.orderItemId));
        return (
          <li
            key={flag.id}
            className="flex items-center gap-2 rounded-lg border border-status-warn-border bg-status-warn-surface px-2 py-1 text-status-warn-fg"
          >
            <BellRing aria-hidden className="size-5 shrink-0" />
            <span className="min-w-0 flex-1 font-semibold">
              {t(`flag_reason_${flag.reason}`, { station, defaultValue: flag.reason })}
              {named.length > 0 && ` · ${named.map((dish) => dish.name).join(", ")}`}
            </span>
            <Button size="sm" variant="ghost" onClick={() => act("ticket.flag_clear", { flagId: flag.id })}>
              {t("flag_withdraw")}
            </Button>
          </li>
        );
      })}
    </ul>
  );
}
