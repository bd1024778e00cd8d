// The kitchen calling the front of house: who is wanted, where, and about what.

import { orderNumberText, orderPlace } from "@/domain/orders/describe";
import { type Station, stationName } from "@/domain/stations";
import { t } from "@/i18n";
import type { KdsTicketFlagView, KdsTicketView } from "@/native/bindings.gen";

export interface Call {
  flag: KdsTicketFlagView;
  ticket: KdsTicketView;
}

/** Every call still raised, the oldest first. */
export function raisedCalls(tickets: KdsTicketView[]): Call[] {
  return tickets
    .flatMap((ticket) => ticket.flags.map((flag) => ({ flag, ticket })))
    .sort((first, second) => first.flag.raisedAt.localeCompare(second.flag.raisedAt));
}

export function callsTitle(calls: Call[], all: Station[]): string {
  const stationIds = new Set(calls.map(({ ticket }) => ticket.station));
  const [first] = calls;
  const station = first ? stationName(all, first.ticket.station) : "";
  if (calls.length === 1) return t("tessaron.kds.flag_alert_title", { station });
  if (stationIds.size === 1)
    return t("tessaron.kds.flag_alert_title_station", { count: calls.length, station });
  return t("tessaron.kds.flag_alert_title_waiting", { count: calls.length });
}

export function reasonText({ flag, ticket }: Call, all: Station[]): string {
  return t(`tessaron.kds.flag_reason_${flag.reason}`, {
    station: stationName(all, ticket.station),
    defaultValue: flag.reason,
  });
}

/** The order's number and its table or tab. */
export function calledFrom({ ticket }: Call): string {
  const number = orderNumberText({ orderNumber: ticket.orderNumber, orderNumberSuffix: null });
  return [number, orderPlace({ tableId: ticket.tableId, tabName: ticket.tabName })]
    .filter(Boolean)
    .join(" · ");
}

/** The names of the dishes that the call is about; none when it is about the whole ticket. */
export function dishesOf({ flag, ticket }: Call): string[] {
  const named = flag.orderItemIds ?? [];
  return ticket.items.filter(({ orderItemId }) => named.includes(orderItemId)).map(({ name }) => name);
}
