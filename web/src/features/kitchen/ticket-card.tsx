// A ticket on the kitchen board: one card of a station's lane. Its parts are in the `card-*` files beside it.

import { Link2 } from "lucide-react";
import { memo, useCallback, useEffect, useState } from "react";
import { type AgeThresholds, type Station, useUndoGraceSeconds } from "@/domain/stations";
import { useT } from "@/i18n";
import { Button, cn, typed } from "@/ui";
import { type CardAct, tryAsKitchen } from "./act";
import { ageText, ageTone, type Card, cardDishIds } from "./board";
import { Actions } from "./card-actions";
import { Calls } from "./card-calls";
import { CardHeader, orderLabel } from "./card-header";
import { AlmostReady } from "./card-platform";
import { Timing } from "./card-timing";
import { CustomerNote } from "./customer-note";
import { DENSITY, type Density } from "./density";
import { cardPlace } from "./describe";
import { DishRow } from "./dish-row";

/** What every card of the board shares. It keeps its identity while nothing in it changes. */
export interface BoardContext {
  thresholds: AgeThresholds;
  defaultLeadMinutes: number;
  /** All stations are shown, so each card names its own. */
  expo: boolean;
  stations: Station[];
  density: Density;
  onHighlight(orderId: string | undefined): void;
}

/** What the rest of the board tells one card, as plain values, so that a card is drawn again only when they change. */
export interface CardFacts {
  /** The clock, for a card that counts down; 0 for any other, which needs only its age. */
  nowMs: number;
  ageMinutes: number;
  /** Of its order's dishes on every ticket, those not yet ready; counted for a card on the pass. */
  remaining: number;
  /** The lanes where its order's cards are, when it has more than one. */
  relatedLanes: string | undefined;
  ringed: boolean;
}

interface TicketCardProps {
  card: Card;
  facts: CardFacts;
  context: BoardContext;
}

function sameCard(before: TicketCardProps, after: TicketCardProps): boolean {
  return (
    before.card.ticket === after.card.ticket &&
    before.card.lane === after.card.lane &&
    before.context === after.context &&
    (Object.keys(before.facts) as (keyof CardFacts)[]).every((key) => before.facts[key] === after.facts[key])
  );
}

/** How long a refusal stays on its card. */
const REFUSAL_SHOWN_MS = 15_000;

const TONE_RING = {
  ok: "border-border-strong",
  warn: "border-status-warn-border bg-status-warn-surface",
  danger: "border-status-danger bg-status-danger-surface",
};

export const TicketCard = memo(function TicketCard({ card, facts, context }: TicketCardProps) {
  const t = useT("tessaron.kds");
  const { ticket, lane } = card;
  const { thresholds, density } = context;
  const measures = DENSITY[density];
  const minutes = facts.ageMinutes;
  const tone = lane === "scheduled" ? "ok" : ageTone(minutes, thresholds);
  const [ageKey, ageValues] = ageText(minutes);
  const liveCount = cardDishIds(card).length;
  const ringed = facts.ringed;
  const graceSeconds = useUndoGraceSeconds();
  // A refusal of what was pressed on the card is said on the card, until the next press or a while later.
  const [refusal, setRefusal] = useState<string>();
  const act: CardAct = useCallback(async (type, payload) => {
    setRefusal(undefined);
    setRefusal(await tryAsKitchen(type, payload));
  }, []);
  useEffect(() => {
    if (!refusal) return;
    const timer = setTimeout(() => setRefusal(undefined), REFUSAL_SHOWN_MS);
    return () => clearTimeout(timer);
  }, [refusal]);

  return (
    <article
      aria-label={[orderLabel(ticket), cardPlace(ticket)].filter(Boolean).join(" · ")}
      data-lane={lane}
      data-age={tone}
      className={cn(
        "flex flex-col gap-2 rounded-xl border-2 bg-surface p-3 shadow-card",
        TONE_RING[tone],
        ringed && "outline-4 outline-primary outline-offset-2",
      )}
    >
      <CardHeader card={card} context={context} tone={tone} age={t(ageKey, ageValues)} />
      {ticket.customerName && <p className="font-semibold text-body-lg">{typed(ticket.customerName)}</p>}
      {lane === "ready" && facts.remaining > 0 && (
        <p className="font-semibold text-status-warn-fg">
          {t("remaining_items", { remaining: facts.remaining })}
        </p>
      )}
      {facts.relatedLanes && (
        <Button
          size="sm"
          variant={ringed ? "secondary" : "ghost"}
          icon={Link2}
          className="self-start"
          aria-pressed={ringed}
          aria-label={t("highlight_parts", { order: orderLabel(ticket) })}
          onClick={() => context.onHighlight(ringed ? undefined : ticket.orderId)}
        >
          {facts.relatedLanes}
        </Button>
      )}
      <Timing card={card} context={context} nowMs={facts.nowMs} />
      {ticket.note && (
        <p className="rounded-lg bg-status-danger px-2 py-1 font-extrabold text-body-lg text-white uppercase">
          {ticket.note}
        </p>
      )}
      {ticket.customerNote && <CustomerNote className="text-body">{ticket.customerNote}</CustomerNote>}
      <ul className="divide-y divide-border">
        {card.dishes.map((dish) => (
          <DishRow
            key={dish.orderItemId}
            ticket={ticket}
            dish={dish}
            ownBump={liveCount > 1}
            size={measures.dish}
            graceSeconds={graceSeconds}
            act={act}
          />
        ))}
      </ul>
      <Calls card={card} stations={context.stations} act={act} />
      <AlmostReady card={card} />
      {refusal && (
        <p
          role="alert"
          className="rounded-lg bg-status-danger-surface px-2 py-1 font-semibold text-status-danger-fg"
        >
          {refusal}
        </p>
      )}
      <Actions card={card} context={context} graceSeconds={graceSeconds} act={act} />
    </article>
  );
}, sameCard);
