// What an order's events say about how long things took.

import { twoDigits } from "@/domain/calendar";
import { asFields, type Fields, parseJson } from "@/domain/json-readers";
import type { OrderEventView } from "@/native/bindings.gen";

export const payloadOf = (event: OrderEventView): Fields => asFields(parseJson(event.payload));

export function payloadsOf(events: OrderEventView[], type: string): Fields[] {
  return events.filter((event) => event.eventType === type).map(payloadOf);
}

/** "4:07", and from an hour on "1:04:07". */
export function timeBetween(from: string, to: string): string {
  const seconds = Math.max(0, Math.floor((Date.parse(to) - Date.parse(from)) / 1000));
  const minutes = Math.floor(seconds / 60);
  const front = minutes < 60 ? minutes : `${Math.floor(minutes / 60)}:${twoDigits(minutes % 60)}`;
  return `${front}:${twoDigits(seconds % 60)}`;
}

export function isBump({ eventType }: OrderEventView): boolean {
  return eventType === "ticket.bumped" || eventType === "ticket.item_bumped";
}

/** From the first ticket that was sent to the last thing that was ready. */
export function kitchenTime(events: OrderEventView[]): string | undefined {
  const fired = events.find((event) => event.eventType === "ticket.fired");
  const ready = events.findLast((event) => isBump(event) && payloadOf(event).to === "ready");
  return fired && ready && timeBetween(fired.createdAt, ready.createdAt);
}

/** The event as its history line describes it: a removed discount by the amount and reason it was given with. */
export function asDescribed(event: OrderEventView, events: OrderEventView[]): OrderEventView {
  if (event.eventType !== "discount.removed") return event;
  const { discountId } = payloadOf(event);
  const applied = events.find(
    (each) => each.eventType === "discount.applied" && payloadOf(each).discountId === discountId,
  );
  return applied ? { ...event, payload: applied.payload } : event;
}
