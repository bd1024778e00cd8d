import { AlarmClock, BellRing, Info, Link2, Printer, Undo2 } from "lucide-react";
import { memo, useState } from "react";
import { dates } from "@/domain/dates";
import { printerHere } from "@/domain/printing/printers";
import { services } from "@/domain/services";
import { useSetting } from "@/domain/settings";
import { type AgeThresholds, type Station, stationName } from "@/domain/stations";
import { brandName } from "@/domain/venue/brands";
import { venue } from "@/domain/venue/settings";
import { useLanguage, useT } from "@/i18n";
import { errorMessage, unwrap } from "@/native/answer";
import { commands, type KdsTicketView } from "@/native/bindings.gen";
import { Badge, Button, cn, Menu, MenuItem, MenuSeparator, toast } from "@/ui";
import { actAsKitchen } from "./act";
import {
  ageText,
  ageTone,
  type Card,
  cardBump,
  cardDishIds,
  isVoided,
  prepLeadMinutes,
  startsAtMs,
} from "./board";
import { DENSITY, type Density } from "./density";
import {
  cardPlace,
  countdown,
  leadChoices,
  platformLabel,
  promisedAtMs,
  supportsAlmostReady,
} from "./describe";
import { DishRow } from "./dish-row";
import { openOrderDetails } from "./order-details";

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

const FLAG_REASONS = ["out_of_stock", "delay", "question", "come_here"] as const;

const TONE_RING = {
  ok: "border-border-strong",
  warn: "border-status-warn-border bg-status-warn-surface",
  danger: "border-status-danger bg-status-danger-surface",
};

function mainBumpKey(card: Card): string {
  const many = card.dishes.filter((dish) => !isVoided(dish)).length > 1;
  if (card.lane === "scheduled" || card.lane === "new") return many ? "start_all" : "start";
  if (card.lane === "in_progress") return many ? "ready_all" : "ready";
  if (card.ticket.orderType === "dine_in") return many ? "served_all" : "served";
  return many ? "handed_over_all" : "handed_over";
}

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
      {ticket.customerName && <p className="font-semibold text-body-lg">{ticket.customerName}</p>}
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
      {ticket.customerNote && (
        <p className="text-body">
          <span className="font-semibold">{t("customer_note_label")}: </span>
          {ticket.customerNote}
        </p>
      )}
      <ul className="divide-y divide-border">
        {card.dishes.map((dish) => (
          <DishRow
            key={dish.orderItemId}
            ticket={ticket}
            dish={dish}
            ownBump={liveCount > 1}
            size={measures.dish}
          />
        ))}
      </ul>
      <Calls card={card} stations={context.stations} />
      <AlmostReady card={card} />
      <Actions card={card} context={context} />
    </article>
  );
}, sameCard);

/** "#42", or a platform's code when the order has no number of its own. */
function orderLabel(ticket: KdsTicketView): string {
  return ticket.orderNumber === null ? "" : `#${ticket.orderNumber}`;
}

function CardHeader({
  card,
  context,
  tone,
  age,
}: {
  card: Card;
  context: BoardContext;
  tone: keyof typeof TONE_RING;
  age: string;
}) {
  const t = useT("tessaron.kds");
  const { ticket } = card;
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
        {ticket.platform && <Badge tone="info">{platformLabel(ticket.platform)}</Badge>}
        {source && <Badge>{source}</Badge>}
        {ticket.orderType !== "dine_in" && (
          <Badge tone="primary">
            {t(ticket.orderType === "delivery" ? "badge_delivery" : "badge_takeaway")}
          </Badge>
        )}
        {ticket.orderNumber !== null && (
          <span className={cn("font-extrabold tabular-nums", heading)}>#{ticket.orderNumber}</span>
        )}
        <span className={cn("min-w-0 truncate font-semibold", heading)}>{place}</span>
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

/** When a pre-order is wanted and starts, and how long a platform was promised. */
function Timing({ card, context, nowMs }: { card: Card; context: BoardContext; nowMs: number }) {
  const t = useT("tessaron.kds");
  const brands = useSetting(venue.brands);
  const language = useLanguage();
  const { ticket } = card;
  const time = (ms: number) => dates().time(new Date(ms).toISOString());
  const promisedMs = ticket.platform ? promisedAtMs(ticket) : undefined;
  const wantedMs = ticket.scheduledFor ? Date.parse(ticket.scheduledFor) : undefined;
  const startMs = startsAtMs(ticket, context.defaultLeadMinutes);
  const brand = ticket.platform ? ticket.items.find((dish) => dish.brand)?.brand : undefined;
  const left =
    promisedMs === undefined || Number.isNaN(promisedMs) ? undefined : countdown(promisedMs, nowMs);

  if (!wantedMs && !ticket.platform) return null;
  return (
    <div className="flex flex-col gap-1 text-body">
      {wantedMs !== undefined && !Number.isNaN(wantedMs) && (
        <p className="font-semibold">{t("preorder_wanted", { time: time(wantedMs) })}</p>
      )}
      {ticket.platform && (
        <p className="flex flex-wrap items-center gap-x-1">
          {brand && <Badge className="me-1">{brandName(brands, brand, language)}</Badge>}
          {left && promisedMs !== undefined && (
            <>
              <span>{t("ready_by", { time: time(promisedMs) })}</span>
              <span> · </span>
              <span className={cn("font-bold", left.over && "text-status-danger-fg")}>{left.text}</span>
            </>
          )}
        </p>
      )}
      {card.lane === "scheduled" && startMs !== undefined && (
        <div className="flex flex-wrap items-center gap-2">
          <span className="font-semibold">{t("starts_at", { time: time(startMs) })}</span>
          <LeadChoice ticket={ticket} current={prepLeadMinutes(ticket, context.defaultLeadMinutes)} />
        </div>
      )}
    </div>
  );
}

/** The platform order whose local order the ticket belongs to. Read when it is needed, never the whole inbox. */
async function externalOrderOf(ticket: KdsTicketView): Promise<string | undefined> {
  const order = await unwrap(commands.getOrder(ticket.orderId));
  return order?.externalRef ?? undefined;
}

function LeadChoice({ ticket, current }: { ticket: KdsTicketView; current: number }) {
  const t = useT("tessaron.kds");
  const all = useT();
  const choose = async (prepLeadMinutes: number) => {
    const externalOrderId = await externalOrderOf(ticket).catch(() => undefined);
    if (!externalOrderId) return void toast.error(all("tessaron.orders.detail_load_failed"));
    await actAsKitchen("external_order.set_prep_lead", { externalOrderId, prepLeadMinutes });
  };
  return (
    <Menu
      trigger={
        <Button
          size="sm"
          variant="outline"
          aria-label={`${t("prep_lead")}: ${t("prep_lead_minutes", { count: current })}`}
        >
          {t("prep_lead_minutes", { count: current })}
        </Button>
      }
    >
      {leadChoices(current).map((minutes) => (
        <MenuItem key={minutes} checked={minutes === current} onSelect={() => choose(minutes)}>
          {t("prep_lead_minutes", { count: minutes })}
        </MenuItem>
      ))}
    </Menu>
  );
}

/** The calls raised about this card: for the whole ticket, or naming one of its dishes. */
function Calls({ card, stations }: { card: Card; stations: Station[] }) {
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
            <Button
              size="sm"
              variant="ghost"
              onClick={() => actAsKitchen("ticket.flag_clear", { flagId: flag.id })}
            >
              {t("flag_withdraw")}
            </Button>
          </li>
        );
      })}
    </ul>
  );
}

function AlmostReady({ card }: { card: Card }) {
  const t = useT("tessaron.delivery");
  const all = useT();
  const [busy, setBusy] = useState(false);
  const { ticket } = card;
  if (card.lane === "ready" || !supportsAlmostReady(ticket.platform)) return null;
  const sentAt = ticket.readySoon?.sentAt;
  if (sentAt)
    return (
      <p className="text-caption text-fg-muted">{t("ready_soon_sent", { time: dates().time(sentAt) })}</p>
    );

  const send = async () => {
    setBusy(true);
    const externalOrderId = await externalOrderOf(ticket).catch(() => undefined);
    if (externalOrderId) await actAsKitchen("external_order.request_ready_soon", { externalOrderId });
    else toast.error(all("tessaron.orders.detail_load_failed"));
    setBusy(false);
  };
  return (
    <div className="flex flex-col gap-1">
      {ticket.readySoon?.error && (
        <p className="text-caption text-status-danger-fg">{ticket.readySoon.error}</p>
      )}
      <Button size="sm" variant="outline" busy={busy} className="self-start" onClick={send}>
        {t("ready_soon_button")}
      </Button>
    </div>
  );
}

/** Prints the card's dishes again on its station's printer, where this device drives that printer. */
function Reprint({ card, context }: { card: Card; context: BoardContext }) {
  const t = useT("tessaron.kds");
  const [busy, setBusy] = useState(false);
  const print = services.printKitchenTicket.get();
  const { ticket } = card;
  const printerId = context.stations.find(({ id }) => id === ticket.station)?.printerId;
  if (!print || !printerHere(printerId)) return null;

  const reprint = async () => {
    setBusy(true);
    try {
      const printed = await print({
        orderId: ticket.orderId,
        station: ticket.station,
        course: ticket.course,
        firedAt: ticket.firedAt,
        orderItemIds: cardDishIds(card),
      });
      if (printed) toast.success(t("reprinted"));
      else toast.error(t("reprint_failed"));
    } catch (failure) {
      toast.error(t("reprint_failed"), { description: errorMessage(failure) });
    } finally {
      setBusy(false);
    }
  };
  return (
    <Button variant="ghost" size="sm" icon={Printer} busy={busy} onClick={reprint}>
      {t("reprint")}
    </Button>
  );
}

function Actions({ card, context }: { card: Card; context: BoardContext }) {
  const t = useT("tessaron.kds");
  const all = useT();
  const [busy, setBusy] = useState(false);
  const { ticket, lane } = card;
  const bump = cardBump(card);
  const station = stationName(context.stations, ticket.station);

  const run = async (work: () => Promise<unknown>) => {
    setBusy(true);
    await work();
    setBusy(false);
  };
  const call = (reason: (typeof FLAG_REASONS)[number]) =>
    actAsKitchen("ticket.flag", { ticketId: ticket.id, reason, orderItemIds: cardDishIds(card) });

  return (
    <footer className="mt-auto flex flex-col gap-2 border-t pt-2">
      <div className="flex flex-wrap items-center gap-1">
        <Button variant="ghost" size="sm" icon={Info} onClick={() => openOrderDetails(ticket.orderId)}>
          {t("order_details")}
        </Button>
        <Menu
          trigger={
            <Button variant="ghost" size="sm" icon={BellRing}>
              {t("flag_button")}
            </Button>
          }
        >
          {FLAG_REASONS.map((reason) => (
            <MenuItem key={reason} onSelect={() => call(reason)}>
              {t(`flag_reason_${reason}`, { station })}
            </MenuItem>
          ))}
          <MenuSeparator />
          <MenuItem>{all("common.cancel")}</MenuItem>
        </Menu>
        <Reprint card={card} context={context} />
        {lane !== "new" && lane !== "scheduled" && (
          <Button
            variant="ghost"
            size="sm"
            icon={Undo2}
            disabled={busy}
            onClick={() => run(() => actAsKitchen("ticket.revert", { ticketId: ticket.id }))}
          >
            {t("undo")}
          </Button>
        )}
      </div>
      {bump && (
        <Button
          size="xl"
          className="w-full"
          busy={busy}
          onClick={() => run(() => actAsKitchen("ticket.bump", bump))}
        >
          {t(mainBumpKey(card))}
        </Button>
      )}
    </footer>
  );
}
