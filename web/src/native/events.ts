import { useEffect, useEffectEvent } from "react";
import type { Event, EventPayloads } from "./bindings.gen";
import { listen } from "./transport";

export type EventType = keyof EventPayloads;

/** An event of the venue's log, with the payload that its type implies. */
export type DomainEvent<Type extends EventType = EventType> = {
  [Each in Type]: Omit<Event, "type" | "payload"> & { type: Each; payload: EventPayloads[Each] };
}[Type];

/** Which events matter: whole types, families ending in a dot (`"order."`), or a test of one's own. */
export type EventFilter = readonly (EventType | `${string}.`)[] | ((event: Event) => boolean);

export function matchesEvent(filter: EventFilter, event: Event): boolean {
  if (typeof filter === "function") return filter(event);
  return filter.some((type) => (type.endsWith(".") ? event.type.startsWith(type) : event.type === type));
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
        if (event?.type === type) handle(event as DomainEvent<Type>);
      }),
    [type],
  );
}
