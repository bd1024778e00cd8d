// Every use of a kiosk's own menu is recorded on the master. A record that cannot reach it waits on the kiosk, in
// local storage so that it outlives a restart, and is sent once the link is live again.

import { rejectionOf } from "@/domain/failures";
import { submitAs } from "@/domain/submit";
import type { KioskMaintenanceAction } from "@/native/bindings.gen";
import { logger } from "@/native/log";

export const PENDING_KEY = "tessaron.kiosk.maintenancePending";
const MAX_PENDING = 50;

const MAINTENANCE_ACTIONS: readonly KioskMaintenanceAction[] = [
  "unlocked",
  "locked_out",
  "back_to_ordering",
  "left_kiosk_mode",
  "restarted_app",
  "restarted_device",
  "shut_down",
  "re_paired",
  "tested_printer",
  "installed_update",
];

export interface MaintenanceRecord {
  /** Made once, so that a record that reached the master before its answer was lost is not kept twice. */
  commandId: string;
  action: KioskMaintenanceAction;
  occurredAt: string;
}

export type Delivery = "taken" | "refused" | "undelivered";

/** Sends one record to the master. */
export type SendRecord = (record: MaintenanceRecord) => Promise<Delivery>;

function isRecord(value: unknown): value is MaintenanceRecord {
  if (typeof value !== "object" || value === null) return false;
  const { commandId, occurredAt, action } = value as Record<string, unknown>;
  return (
    typeof commandId === "string" &&
    typeof occurredAt === "string" &&
    MAINTENANCE_ACTIONS.includes(action as KioskMaintenanceAction)
  );
}

/** Whatever does not read as a list of records reads as none. */
export function readPending(storage: Storage = localStorage): MaintenanceRecord[] {
  try {
    const stored: unknown = JSON.parse(storage.getItem(PENDING_KEY) ?? "[]");
    return Array.isArray(stored)
      ? stored
          .filter(isRecord)
          .map(({ commandId, action, occurredAt }) => ({ commandId, action, occurredAt }))
      : [];
  } catch {
    return [];
  }
}

export function writePending(records: readonly MaintenanceRecord[], storage: Storage = localStorage) {
  if (records.length === 0) storage.removeItem(PENDING_KEY);
  else storage.setItem(PENDING_KEY, JSON.stringify(records.slice(-MAX_PENDING)));
}

/** The master's answer sorts a record: kept, refused for good, or not delivered and to be tried again. */
export function sendRecordAs(deviceId: string): SendRecord {
  return async (record) => {
    try {
      await submitAs(
        { staffId: "kiosk", deviceId, commandId: record.commandId, issuedAt: record.occurredAt },
        "kiosk.maintenance",
        { action: record.action, occurredAt: record.occurredAt },
      );
      return "taken";
    } catch (error) {
      if (!rejectionOf(error)) return "undelivered";
      logger.warn("kiosk: the master refused a maintenance record", error);
      return "refused";
    }
  };
}

/** Makes a record of an act now and sends it; one that is not delivered joins the pending list. */
export async function recordMaintenance(
  action: KioskMaintenanceAction,
  send: SendRecord,
  storage: Storage = localStorage,
  now = new Date(),
): Promise<Delivery> {
  const record = { commandId: crypto.randomUUID(), action, occurredAt: now.toISOString() };
  const delivery = await send(record);
  if (delivery === "undelivered") writePending([...readPending(storage), record], storage);
  return delivery;
}

let flushing: Promise<void> | undefined;

/** Sends the waiting records in order. The first that is not delivered stays, with all after it. */
export function flushPendingMaintenance(send: SendRecord, storage: Storage = localStorage): Promise<void> {
  flushing ??= (async () => {
    const pending = readPending(storage);
    // Records made meanwhile are told apart by their ids: a full list drops its oldest when one joins it.
    const read = new Set(pending.map(({ commandId }) => commandId));
    const madeMeanwhile = () => readPending(storage).filter(({ commandId }) => !read.has(commandId));
    for (const [index, record] of pending.entries()) {
      if ((await send(record)) === "undelivered") {
        writePending([...pending.slice(index), ...madeMeanwhile()], storage);
        return;
      }
    }
    writePending(madeMeanwhile(), storage);
  })().finally(() => {
    flushing = undefined;
  });
  return flushing;
}
