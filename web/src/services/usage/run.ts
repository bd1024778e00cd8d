// One run of the usage report: gather, queue, send what is queued, and remember how it went. Nothing of it
// ever reaches the screen; an unreachable service leaves the report queued for the next day's run.

import { syncAdapterKind } from "@/domain/backoffice/connection";
import { isModuleOn, MODULE_IDS } from "@/domain/modules";
import { printers } from "@/domain/printing/printers";
import { getSetting, type Keyed } from "@/domain/settings";
import { CommandError } from "@/native/answer";
import { type Answer, commands, type DeviceView } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { venueSettings } from "@/native/settings.gen";
import {
  type BuildFacts,
  buildReport,
  enqueue,
  readQueue,
  storedReport,
  type UsageReport,
  usageSharing,
} from "./report";

const QUEUE_KEY = "telemetry_queue";
export const LAST_KEY = "telemetry_last";
const SEND_TIMEOUT_MS = 8_000;

export type RunOutcome = "not_master" | "off" | "unavailable" | "sent" | "failed";

/** What the usage card shows of the last run. */
export interface LastRun {
  at: string;
  outcome: "sent" | "failed";
  payload: UsageReport;
}

/** What a run needs besides what the device answers. */
export interface RunContext extends BuildFacts {
  now?: () => Date;
  timeoutMs?: number;
}

const ok = async <T>(pending: Promise<Answer<T>>): Promise<T | undefined> => {
  const answer = await pending;
  return answer.status === "ok" ? answer.data : undefined;
};

/** A venue setting's text as the device stores it now: null when it is unset, undefined when it could not be read. */
const storedNow = (setting: Keyed) => ok(commands.getVenueConfig(setting.key));
const venueText = (setting: Keyed) => storedNow(setting).then((text) => text ?? null);

export function readLastRun(stored: unknown): LastRun | undefined {
  if (typeof stored !== "object" || stored === null) return undefined;
  const { at, outcome, payload } = stored as Partial<LastRun>;
  const report = storedReport(payload);
  return typeof at === "string" && (outcome === "sent" || outcome === "failed") && report
    ? { at, outcome, payload: report }
    : undefined;
}

/** Empties the queue, as switching the reports off does at once. */
export async function dropQueuedReports(): Promise<void> {
  await commands.storeRemove(QUEUE_KEY);
}

function printerTransport(): string | undefined {
  try {
    const all = getSetting(printers);
    return (all.find(({ roles }) => roles.includes("receipt")) ?? all[0])?.transport;
  } catch {
    return undefined;
  }
}

/** Sends the queue oldest first, stopping at the first report that is not accepted. Answers what is left. */
async function sendQueue(queue: UsageReport[], timeoutMs: number): Promise<UsageReport[]> {
  const left = [...queue];
  while (left.length > 0) {
    const answer = await commands.telemetrySend({ report: JSON.stringify(left[0]), timeoutMs });
    if (answer.status !== "ok") {
      const why = typeof answer.error === "string" ? answer.error : new CommandError(answer.error).message;
      logger.debug(`telemetry: not sent (${why})`);
      break;
    }
    if (answer.data < 200 || answer.data >= 300) break;
    left.shift();
  }
  return left;
}

export async function runUsageReport(context: RunContext): Promise<RunOutcome> {
  const profile = await commands.getDeviceProfile();
  if (profile?.role !== "master" || profile.training) return "not_master";
  // A switch that cannot be read may say no: nothing is sent, and the queue waits for the next run.
  const sharing = await storedNow(usageSharing);
  if (sharing === undefined) return "unavailable";
  if (!usageSharing.parse(sharing ?? undefined)) {
    await dropQueuedReports();
    return "off";
  }

  const [identity, activity, sizes, country, timezone, currency, fiscalPath, adapter, devices, stored] =
    await Promise.all([
      ok(commands.telemetryInstall()),
      ok(commands.telemetryActivity()),
      ok(commands.telemetrySizes()),
      venueText(venueSettings.venueCountry),
      venueText(venueSettings.venueTimezone),
      venueText(venueSettings.venueCurrency),
      venueText(venueSettings.fiscalPath),
      syncAdapterKind(),
      ok(commands.listDevices()) as Promise<DeviceView[] | undefined>,
      ok(commands.storeGet(QUEUE_KEY)),
    ]);
  if (!identity || !activity) return "unavailable";

  const now = (context.now ?? (() => new Date()))();
  const report = buildReport(
    {
      ...context,
      identity,
      activity,
      sizes,
      country,
      timezone,
      currency,
      fiscalPath,
      adapter,
      modulesOn: MODULE_IDS.filter(isModuleOn),
      devices,
      printerTransport: printerTransport(),
    },
    now,
  );

  const queue = enqueue(readQueue(stored), report);
  const left = await sendQueue(queue, context.timeoutMs ?? SEND_TIMEOUT_MS);
  const outcome = left.includes(report) ? "failed" : "sent";
  await commands.storeSet({ key: QUEUE_KEY, value: left });
  const last: LastRun = { at: now.toISOString(), outcome, payload: report };
  await commands.storeSet({ key: LAST_KEY, value: last });
  return outcome;
}
