// A command whose answer was lost on the network may have run all the same. Until its events show that it
// did, whoever tries the same thing again sends it under the same id, so that nobody pays twice.

import type { Event } from "@/native/bindings.gen";
import { rejectionOf } from "./failures";

/** By command id: what it asked for once it has failed, and nothing while it is under way. */
const unconfirmed = new Map<string, string | undefined>();

/** Sends `request` under a new id, or under that of the same request which went unanswered. */
export async function withCommandId<T>(
  request: unknown,
  send: (commandId: string) => Promise<T>,
): Promise<T> {
  const asked = JSON.stringify(request);
  const commandId = [...unconfirmed].find(([, earlier]) => earlier === asked)?.[0] ?? crypto.randomUUID();
  unconfirmed.set(commandId, undefined);
  try {
    const outcome = await send(commandId);
    unconfirmed.delete(commandId);
    return outcome;
  } catch (error) {
    if (rejectionOf(error)) unconfirmed.delete(commandId);
    else if (unconfirmed.has(commandId)) unconfirmed.set(commandId, asked);
    throw error;
  }
}

/** Once the screen shows what a command did, asking for the same again is meant. `null` shows everything. */
export function confirmCommands(event: Event | null) {
  if (event) unconfirmed.delete(event.commandId);
  else unconfirmed.clear();
}
