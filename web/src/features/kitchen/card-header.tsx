// The head of a kitchen card: its order, where it goes, and how long it has waited.

import { AlarmClock, Store } from "lucide-react";
import { platformLabel } from "@/domain/external-order/platform-label";
import { stationName } from "@/domain/stations";
import { useT } from "@/i18n";
import type { KdsTicketView } from "@/native/bindings.gen";
import { Badge, cn } from "@/ui";
import type { ageTone, Card } from "./board";
import { DENSITY } from "./density";
import { cardPlace } from "./describe";
import { useListingKind } from "./listing-kind";
import type { BoardContext } from "./ticket-card";

/** "#42", or a platform's code when the order has no number of its own. */
export function orderLabel(ticket: KdsTicketView): string {
  return ticket.orderNumber === null ? "" : `#${ticket.orderNumber}`;
}

export function CardHeader({
  card,
  context,
  tone,
  age,
}: {
  card: Card;
  context: BoardContext;
  tone: ReturnType<typeof ageTone>;
  age: string;
}) {
  const t = useT("tessaron.kds");
  const { ticket } = card;
  const storeListing = useListingKind(ticket.platform) === "store";
  const heading = DENSITY[context.density].heading;
  const source = ticket.platform
    ? undefined
    : ticket.source !== "pos"
      ? ticket.source.toUpperCase()
      : undefined;
  const place = [cardPlace(ticket), ticket.course === null ? "" : `C${ticket.course}`]
    .filter(Boolean)
    .join(" · ");
  return (
    <header className="flex items-start gap-2">
      <div className="flex min-w-0 flex-1 flex-wrap items-center gap-x-2 gap-y-1">
        {ticket.platform && (
          <Badge tone="info" icon={storeListing ? Store : undefined}>
            {platformLabel(ticket.platform)}
          </Badge>
        )}
        {source && <Badge>{source}</Badge>}
        {ticket.orderType !== "dine_in" && (
          <Badge tone="primary">
            {t(ticket.orderType === "delivery" ? "badge_delivery" : "badge_takeaway")}
          </Badge>
        )}
        {ticket.orderNumber !== null && (
          <span className={cn("font-extrabold tabular-nums", heading)}>#{ticket.orderNumber}</span>
        )}
        {/*
          A name typed in another script keeps its own direction. One longer than its line, beside the card's age,
          takes a second before it is cut.
        */}
        <span dir="auto" className={cn("line-clamp-2 min-w-0 wrap-break-word font-semibold", heading)}>
          {place}
        </span>
        {context.expo && (
          <span className="font-semibold text-fg-muted">
            [{stationName(context.stations, ticket.station)}]
          </span>
        )}
      </div>
      <span
        className={cn(
          "flex shrink-0 items-center gap-1 font-bold tabular-nums",
          tone === "danger"
            ? cn("text-status-danger-fg", heading)
            : tone === "warn"
              ? "text-status-warn-fg text-title"
              : "text-title",
        )}
      >
        {tone === "danger" && <AlarmClock aria-hidden className="size-6" />}
        {age}
      </span>
    </header>
  );
}
