// The intake watcher's rules, apart from the timers and events that drive them.

import type { ExternalOrderView, KdsTicketView } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";

/** The settings whose change restarts the master's intake engine. */
const RESTARTING_KEYS: readonly string[] = [
  venueSettings.intakeEnabled,
  venueSettings.intakeBridge,
  venueSettings.intakeVenueMap,
  venueSettings.intakeAutoAccept,
].map(({ key }) => key);

/** A settings change restarts the engine unless it names its keys and none of them is the engine's. */
export function restartsEngine(keys: unknown): boolean {
  if (!Array.isArray(keys) || keys.length === 0) return true;
  return keys.some((key) => RESTARTING_KEYS.includes(key));
}

/** The pending orders that the last list did not hold; none for the first list. */
export function newlyPending(
  before: ReadonlySet<string> | undefined,
  rows: readonly ExternalOrderView[],
): ExternalOrderView[] {
  if (!before) return [];
  return rows.filter((row) => row.status === "pending" && !before.has(row.id));
}

export const pendingIds = (rows: readonly ExternalOrderView[]) =>
  new Set(rows.filter((row) => row.status === "pending").map((row) => row.id));

/** Every kitchen ticket of the order is done: there is one at least, and each is ready or served. */
export function kitchenDone(tickets: readonly Pick<KdsTicketView, "orderId" | "status">[], orderId: string) {
  const own = tickets.filter((ticket) => ticket.orderId === orderId);
  return own.length > 0 && own.every((ticket) => ticket.status === "ready" || ticket.status === "served");
}

export const PENDING_REMINDER_MS = 30_000;
export const OVERDUE_REMINDER_MS = 10_000;
