// When this device looks for an update by itself, and when it may install one without asking.

import {
  type InstallPolicy,
  mayInstallByItself,
  readServiceGate,
  type ServiceGate,
} from "@/domain/update/gate";
import { updateSettingsNow } from "@/domain/update/settings";
import { checkForUpdate, installUpdate, useUpdateState } from "@/domain/update/state";
import { logger } from "@/native/log";

/** The page starting, the daily timer, or the master asking. */
export type Trigger = "boot" | "timer" | "master";

export const CHECK_EVERY_MS = 24 * 60 * 60 * 1000;

/** An answer this fresh is reused when the master asks, so that a burst of requests asks the feed once. */
const REUSE_ANSWER_MS = 60 * 1000;

export interface Surroundings {
  /** Puts the offer in front of whoever stands at the device. */
  offer(version: string): void;
  readGate?: () => Promise<ServiceGate>;
  now?: () => number;
}

export async function onTrigger(
  trigger: Trigger,
  { offer, readGate = readServiceGate, now = Date.now }: Surroundings,
): Promise<void> {
  const settings = updateSettingsNow();
  if (trigger !== "master" && !settings.autoCheck) return;

  const before = useUpdateState.getState().state;
  const isFresh =
    (before.phase === "available" || before.phase === "current") && now() - before.at < REUSE_ANSWER_MS;
  if (trigger !== "master" || !isFresh) await checkForUpdate(now);

  const { state, currentVersion = "" } = useUpdateState.getState();
  if (state.phase !== "available") return;

  // Asked by the master, the device installs as soon as nothing is open on it.
  const policy: InstallPolicy = { autoInstall: trigger === "master" || settings.autoInstall };
  const gate = await readGate();
  if (mayInstallByItself(policy, state.version, currentVersion, gate)) {
    logger.info(`Installing update v${state.version} (${trigger}, gate clear)`);
    if (await installUpdate(now)) return;
  }
  offer(state.version);
}
