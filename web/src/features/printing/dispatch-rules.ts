// Which events the print dispatcher acts on, and which device prints a document that a till asked for.

import { deviceId, deviceRole } from "@/domain/device";
import { MASTER_OWNER, printers, targetOf } from "@/domain/printing/printers";
import { getSetting } from "@/domain/settings";
import type { Event } from "@/native/bindings.gen";

/** Older events are a backlog that arrived after a reconnect: it was printed then, or it is too late now. */
export const STALE_AFTER_MS = 10 * 60 * 1000;
const REMEMBERED = 2000;

/** Remembers the events already taken, so that one delivered twice prints once. */
export class SeenEvents {
  private readonly ids = new Set<string>();

  /** Whether the event is new and fresh; it counts as seen from now on. */
  take(event: Pick<Event, "eventId" | "createdAt">, nowMs: number): boolean {
    if (!event.eventId || this.ids.has(event.eventId)) return false;
    if (this.ids.size >= REMEMBERED) this.ids.clear();
    this.ids.add(event.eventId);
    const created = Date.parse(event.createdAt);
    return !(nowMs - created > STALE_AFTER_MS);
  }
}

/** Whether one of these owners drives a receipt printer that it can reach. */
function ownsReceiptPrinter(owners: string[]): boolean {
  return getSetting(printers).some(
    (printer) =>
      owners.includes(printer.ownerDeviceId) && printer.roles.includes("receipt") && targetOf(printer),
  );
}

/**
 * Whether this device prints the receipt of an order closed (or the bill requested) on another device: the
 * device that asked prints it, and every other only when the one that asked has no receipt printer of its own.
 */
export function printsForDevice(askedOn: string | null | undefined, onMaster: boolean): boolean {
  if (!askedOn) return true;
  // Its own id names the device that asked whatever the flag says; the flag adds whichever device is master.
  if (askedOn === deviceId() || (onMaster && deviceRole() === "master")) return true;
  return !ownsReceiptPrinter(onMaster ? [MASTER_OWNER, askedOn] : [askedOn]);
}
