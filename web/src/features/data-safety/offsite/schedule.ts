import { useEvery } from "@/domain/dates";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useDomainEvent } from "@/native/events";
import { logger } from "@/native/log";
import { reloadOffsite, statusQuery, storedPassphrase } from "./offsite";

const TICK_EVERY_MS = 15 * 60_000;

async function mayRunWithoutPassphrase(): Promise<boolean> {
  const status = await statusQuery.read().catch(() => undefined);
  return status?.encrypted === false;
}

async function tick() {
  const passphrase = await storedPassphrase();
  if (!passphrase && !(await mayRunWithoutPassphrase())) return;
  try {
    const { error } = await unwrap(commands.offsiteTick(passphrase));
    if (error) logger.warn("offsite backup queued, destination unreachable:", error);
    await reloadOffsite();
  } catch (error) {
    logger.error("offsite tick failed", error);
  }
}

/** Offers the native side the chance of a run: at the start, on a timer, and when the register closes. */
export function OffsiteSchedule() {
  useEvery(TICK_EVERY_MS, tick);
  useDomainEvent("register.closed", tick);
  return null;
}
