import { useEffect, useEffectEvent } from "react";
import type { Event, EventPayloads } from "./bindings.gen";
import { listen } from "./transport";

export type EventType = keyof EventPayloads;

/** An event of the venue's log, with the payload that its type implies. */
export type DomainEvent<Type extends EventType = EventType> = {
  [Each in Type]: Omit<Event, "type" | "payload"> & { type: Each; payload: EventPayloads[Each] };
}[Type];

/** A function for each type of event that matters, each given the events of its own type. */
export type EventHandlers<Result> = { [Type in EventType]?: (event: DomainEvent<Type>) => Result };

/** Which events matter: whole types, families ending in a dot (`"order."`), or a test of one's own. */
export type EventFilter = readonly (EventType | `${string}.`)[] | ((event: Event) => boolean);

export function matchesEvent(filter: EventFilter, event: Event): boolean {
  if (typeof filter === "function") return filter(event);
  return filter.some((type) => (type.endsWith(".") ? event.type.startsWith(type) : event.type === type));
}

/** Whether an event is of this type; for a type that is not written out, where `event.type ===` cannot tell. */
export function isEventOf<Type extends EventType>(
  event: Event,
  type: Type,
): event is Event & DomainEvent<Type> {
  return event.type === type;
}

/** The first of these events that is of this type. */
export function firstEventOf<Type extends EventType>(
  events: readonly Event[],
  type: Type,
): DomainEvent<Type> | undefined {
  return events.find((event) => isEventOf(event, type));
}

/** The handler of this event's type, bound to the event; undefined when there is none. */
export function handlerOf<Result, Type extends EventType>(
  handlers: EventHandlers<Result>,
  event: DomainEvent<Type>,
): (() => Result) | undefined {
  const handle = handlers[event.type];
  return handle && (() => handle(event));
}

/** Follows the venue's log. `null` says that events were missed, so anything may have changed. */
export function onAnyEvent(handler: (event: Event | null) => void): () => void {
  return listen("tessaron://event", handler);
}

/** Reacts to one type of event while mounted. To keep data fresh use `useNative` instead. */
export function useDomainEvent<Type extends EventType>(
  type: Type,
  handler: (event: DomainEvent<Type>) => void,
) {
  const handle = useEffectEvent(handler);
  useEffect(
    () =>
      onAnyEvent((event) => {
        if (event && isEventOf(event, type)) handle(event);
      }),
    [type],
  );
}
