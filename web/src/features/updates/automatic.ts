// When this device looks for an update by itself, and when it may install one without asking.

import {
  type InstallPolicy,
  mayInstallByItself,
  readServiceGate,
  type ServiceGate,
} from "@/domain/update/gate";
import { updateSettingsNow } from "@/domain/update/settings";
import { checkForUpdate, installUpdate, useUpdateState } from "@/domain/update/state";
import { compareVersions } from "@/domain/versions";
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
  /**
   * On a kiosk or a customer display: settles once nobody is at the screen. Such a device is never offered
   * anything; it installs between guests when it may by itself, and otherwise leaves it to staff.
   */
  untilQuiet?: () => Promise<void>;
}

export async function onTrigger(
  trigger: Trigger,
  { offer, readGate = readServiceGate, now = Date.now, untilQuiet }: Surroundings,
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
  if (untilQuiet) {
    if (!mayInstallByItself(policy, state.version, currentVersion, { kind: "clear" })) return;
    await untilQuiet();
    logger.info(`Installing update v${state.version} (${trigger}, between guests)`);
    await installUpdate(now, { beforeRestart: untilQuiet });
    return;
  }
  const gate = await readGate();
  if (mayInstallByItself(policy, state.version, currentVersion, gate)) {
    logger.info(`Installing update v${state.version} (${trigger}, gate clear)`);
    if (await installUpdate(now)) return;
  }
  offer(state.version);
}

/** A device that already runs the master's version, or a newer one, has nothing to do for the request. */
export function isRequestMet(running: string, asked: string | null): boolean {
  return !!asked && !!running && compareVersions(running, asked) >= 0;
}
