// The board's tickets, kept fresh by every event of the venue, and what became of those that left it.

import { useEffect, useRef, useState } from "react";
import { sound } from "@/domain/chimes";
import { getSetting } from "@/domain/settings";
import { unwrap } from "@/native/answer";
import { commands, type KdsTicketView } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { useNative } from "@/native/query";
import { TICKETS_KEY } from "./act";
import { calledOff, hasWorkUnderWay, isScheduled } from "./board";
import { intakeChime } from "./external-order-rules";
import { intakeChimes } from "./settings";

const boardQuery = {
  key: TICKETS_KEY,
  read: () => unwrap(commands.getKdsTickets({ includeServed: false })),
  // A dish's state, a line voided at the till, a new firing: any event may change the board.
  reloadOn: () => true,
} as const;

/** The venue's sound for a new order, the chime unless it chose another. */
function newOrderChime() {
  return intakeChime(getSetting(intakeChimes), "newOrder");
}

export interface Board {
  tickets: KdsTicketView[];
  loading: boolean;
  /** The last read failed: what is shown may be out of date. */
  failed: boolean;
  /** Tickets that left the board with work under way because their order was voided. */
  vanished: KdsTicketView[];
}

export function useBoard(nowMs: number, defaultLeadMinutes: number): Board {
  const query = useNative(boardQuery);
  const tickets = query.data ?? [];
  const vanished = useVanished(query.data);
  useStartAlarm(tickets, nowMs, defaultLeadMinutes);
  return { tickets, loading: query.isPending, failed: query.isError, vanished };
}

/** A ticket that is gone while dishes were still new or cooking may have been called off at the till. */
function useVanished(tickets: KdsTicketView[] | undefined): KdsTicketView[] {
  const last = useRef<KdsTicketView[]>(undefined);
  const [vanished, setVanished] = useState<KdsTicketView[]>([]);
  useEffect(() => {
    if (!tickets) return;
    const before = last.current;
    last.current = tickets;
    if (!before) return;
    const present = new Set(tickets.map(({ id }) => id));
    for (const ticket of before.filter((each) => !present.has(each.id) && hasWorkUnderWay(each))) {
      unwrap(commands.getOrder(ticket.orderId))
        .then((order) => {
          if (order?.status !== "voided") return;
          setVanished((shown) =>
            shown.some(({ id }) => id === ticket.id) ? shown : [...shown, calledOff(ticket)],
          );
        })
        .catch((failure) => logger.warn(`a ticket that left the board could not be looked up: ${failure}`));
    }
  }, [tickets]);
  return vanished;
}

/** Sounds when a pre-order's start time comes and its ticket moves to New. */
function useStartAlarm(tickets: KdsTicketView[], nowMs: number, defaultLeadMinutes: number) {
  const waiting = useRef<Set<string>>(undefined);
  useEffect(() => {
    const scheduled = new Set(
      tickets.filter((ticket) => isScheduled(ticket, nowMs, defaultLeadMinutes)).map(({ id }) => id),
    );
    const before = waiting.current;
    waiting.current = scheduled;
    const started = tickets.some(({ id }) => before?.has(id) && !scheduled.has(id));
    if (started) sound(newOrderChime());
  }, [tickets, nowMs, defaultLeadMinutes]);
}
