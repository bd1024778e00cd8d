// How the day's tickets are laid out on the kitchen's board: which lanes, which cards, how old each is.

import { MINUTE_MS } from "@/domain/calendar";
import type { AgeThresholds } from "@/domain/stations";
import type { KdsTicketItemView, KdsTicketView, TicketState } from "@/native/bindings.gen";

export type Dish = KdsTicketItemView;
export type Lane = "scheduled" | "new" | "in_progress" | "ready";

export const LANES: readonly Lane[] = ["scheduled", "new", "in_progress", "ready"];

const NEXT: Partial<Record<TicketState, TicketState>> = {
  new: "in_progress",
  in_progress: "ready",
  ready: "served",
};

/** Where a bump takes a dish or a card; nothing after "served". */
export function nextState(state: string): TicketState | undefined {
  return NEXT[state as TicketState];
}

/** The state of the dishes that a lane holds. */
function laneState(lane: Lane): TicketState {
  return lane === "scheduled" ? "new" : lane;
}

export const isVoided = (dish: Dish) => dish.status === "voided";
const liveDishes = (ticket: KdsTicketView) => ticket.items.filter((dish) => !isVoided(dish));

/** How long before a pre-order is wanted the kitchen starts it. */
export function prepLeadMinutes(ticket: KdsTicketView, defaultLeadMinutes: number): number {
  return ticket.prepLeadMinutes ?? defaultLeadMinutes;
}

/** When the kitchen should start a pre-order, in epoch milliseconds; nothing for any other ticket. */
export function startsAtMs(ticket: KdsTicketView, defaultLeadMinutes: number): number | undefined {
  if (!ticket.scheduledFor) return undefined;
  const wantedMs = Date.parse(ticket.scheduledFor);
  if (Number.isNaN(wantedMs)) return undefined;
  return wantedMs - prepLeadMinutes(ticket, defaultLeadMinutes) * MINUTE_MS;
}

export function isScheduled(ticket: KdsTicketView, nowMs: number, defaultLeadMinutes: number): boolean {
  const startMs = startsAtMs(ticket, defaultLeadMinutes);
  return startMs !== undefined && startMs > nowMs;
}

export interface Card {
  /** Unique on the board: the ticket and its lane. */
  key: string;
  ticket: KdsTicketView;
  lane: Lane;
  /** Its dishes in the ticket's order; the voided ones only on the ticket's first card. */
  dishes: Dish[];
  /** Its live dishes are all the ticket's live dishes. */
  whole: boolean;
}

/** The live dishes that a bump of the card moves. */
export const cardDishIds = (card: Card) =>
  card.dishes.filter((dish) => !isVoided(dish)).map((dish) => dish.orderItemId);

/**
 * One card for each lane that holds a live dish of a ticket, in the order of the ticket list. A ticket
 * with every dish voided has no card: it is among the cancelled.
 */
export function cardsOf(tickets: KdsTicketView[], nowMs: number, defaultLeadMinutes: number): Card[] {
  return tickets.flatMap((ticket) => {
    const live = liveDishes(ticket);
    const scheduled = isScheduled(ticket, nowMs, defaultLeadMinutes);
    const laneOf = (dish: Dish): Lane | undefined => {
      if (dish.kitchenState === "new") return scheduled ? "scheduled" : "new";
      return dish.kitchenState === "in_progress" || dish.kitchenState === "ready"
        ? dish.kitchenState
        : undefined;
    };
    const lanes = LANES.filter((lane) => live.some((dish) => laneOf(dish) === lane));
    const [first] = lanes;
    return lanes.map((lane) => {
      const own = live.filter((dish) => laneOf(dish) === lane);
      const dishes =
        lane === first ? ticket.items.filter((dish) => isVoided(dish) || own.includes(dish)) : own;
      return { key: `${ticket.id}:${lane}`, ticket, lane, dishes, whole: own.length === live.length };
    });
  });
}

/** What the card's main button sends. A whole card moves the ticket; any other names its dishes. */
export function cardBump(card: Card) {
  const to = nextState(laneState(card.lane));
  if (!to) return undefined;
  return card.whole
    ? { ticketId: card.ticket.id, to }
    : { ticketId: card.ticket.id, to, orderItemIds: cardDishIds(card) };
}

/** When a ticket, or a dish, reached the state it is in: what the master times an undo from. */
function reachedAt(state: TicketState, stamps: Pick<Dish, "startedAt" | "readyAt" | "servedAt">) {
  if (state === "in_progress") return stamps.startedAt;
  if (state === "ready") return stamps.readyAt;
  return state === "served" ? stamps.servedAt : null;
}

/**
 * Until when, in epoch milliseconds, the last bump can be undone: that of one dish, or of the whole ticket,
 * whose own state and stamps count, as the master counts them. Nothing for what was never bumped.
 */
export function undoUntilMs(
  what: Pick<Dish, "startedAt" | "readyAt" | "servedAt">,
  state: TicketState,
  graceSeconds: number,
): number | undefined {
  const since = Date.parse(reachedAt(state, what) ?? "");
  return Number.isNaN(since) ? undefined : since + graceSeconds * 1000;
}

/** In whole minutes: since a pre-order's start time, else since the ticket was fired; 0 while scheduled. */
export function ageMinutes(card: Card, nowMs: number, defaultLeadMinutes: number): number {
  if (card.lane === "scheduled") return 0;
  const fromMs = startsAtMs(card.ticket, defaultLeadMinutes) ?? Date.parse(card.ticket.firedAt);
  if (Number.isNaN(fromMs)) return 0;
  return Math.max(0, Math.floor((nowMs - fromMs) / MINUTE_MS));
}

export function ageTone(minutes: number, { amberMin, redMin }: AgeThresholds): "ok" | "warn" | "danger" {
  if (minutes >= redMin) return "danger";
  return minutes >= amberMin ? "warn" : "ok";
}

/** The key and values of the age's text: "12m", "2h", "2h 5m", "3d". */
export function ageText(minutes: number): [key: string, values: Record<string, number>] {
  if (minutes < 60) return ["age", { count: minutes }];
  if (minutes < 1440) {
    const hours = Math.floor(minutes / 60);
    const mins = minutes % 60;
    return mins === 0 ? ["age_hours", { hours }] : ["age_hours_minutes", { hours, mins }];
  }
  return ["age_days", { days: Math.floor(minutes / 1440) }];
}

/** Over every ticket of the order, the pieces not yet on the pass; a measured dish counts once. */
export function remainingItems(tickets: KdsTicketView[], orderId: string): number {
  return tickets
    .filter((ticket) => ticket.orderId === orderId)
    .flatMap(liveDishes)
    .filter((dish) => dish.kitchenState !== "ready" && dish.kitchenState !== "served")
    .reduce((count, dish) => count + (dish.measure ? 1 : dish.qty), 0);
}

/** Whether a card needs the clock itself: it counts down to a promise or to a start. */
export function countsDown(ticket: KdsTicketView): boolean {
  return ticket.platform !== null || ticket.scheduledFor !== null;
}

/** The lanes where an order has cards, or nothing when it has only one. */
export function relatedLanes(cards: Card[], orderId: string): Lane[] | undefined {
  const lanes = cards.filter((card) => card.ticket.orderId === orderId).map((card) => card.lane);
  return lanes.length > 1 ? lanes : undefined;
}

/** The tickets that the till called off: every dish voided. */
export function voidedTickets(tickets: KdsTicketView[]): KdsTicketView[] {
  return tickets.filter((ticket) => ticket.items.length > 0 && ticket.items.every(isVoided));
}

/** Work was under way on it: a dish still new or cooking. */
export function hasWorkUnderWay(ticket: KdsTicketView): boolean {
  return liveDishes(ticket).some(
    (dish) => dish.kitchenState === "new" || dish.kitchenState === "in_progress",
  );
}

/** The ticket as a cancelled card shows it, with every dish struck through. */
export function calledOff(ticket: KdsTicketView): KdsTicketView {
  return { ...ticket, items: ticket.items.map((dish) => ({ ...dish, status: "voided" })) };
}
