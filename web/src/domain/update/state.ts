// The update's state for this page: what the last check found and how far an install has come.

import { create } from "zustand";
import { settled } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { type CheckFailure, checkFailureOf, failureMessage } from "./check-failure";
import { updater } from "./native";
import { updateSettingsNow } from "./settings";

export type UpdatePhase =
  | { phase: "idle" }
  | { phase: "checking" }
  | { phase: "current"; at: number }
  | { phase: "available"; version: string; notes: string | null; at: number }
  | { phase: "check_failed"; endpoint: string; message: string; failure: CheckFailure; at: number }
  | { phase: "downloading"; downloaded: number; total?: number }
  | { phase: "installing" }
  | { phase: "installed"; version: string }
  | { phase: "failed"; message: string; at: number };

interface UpdateState {
  /** As the last check said; none before it. */
  currentVersion?: string;
  state: UpdatePhase;
}

export const useUpdateState = create<UpdateState>(() => ({ state: { phase: "idle" } }));

const set = (state: UpdatePhase, currentVersion?: string) =>
  useUpdateState.setState((before) => ({ state, currentVersion: currentVersion ?? before.currentVersion }));

/** While one of these runs, no check or install starts. */
export function isBusy({ phase }: UpdatePhase): boolean {
  return phase === "checking" || phase === "downloading" || phase === "installing";
}

/** Asks the feed. Does nothing while a check or an install runs. */
export async function checkForUpdate(now = Date.now): Promise<void> {
  if (isBusy(useUpdateState.getState().state)) return;
  const { endpoint } = updateSettingsNow();
  set({ phase: "checking" });
  const answer = await settled(updater.check(endpoint || null));
  if (answer.status === "error") {
    const message = failureMessage(answer.error);
    logger.warn(`Update check failed: ${message}`);
    set({ phase: "check_failed", endpoint, message, failure: checkFailureOf(message), at: now() });
    return;
  }
  const { currentVersion, available, notes } = answer.data;
  set(
    available
      ? { phase: "available", version: available, notes, at: now() }
      : { phase: "current", at: now() },
    currentVersion,
  );
}

let isFollowing = false;

/** Once for the page: the progress of every install goes to the same state. */
function followProgress() {
  if (isFollowing) return;
  isFollowing = true;
  updater.onProgress((progress) => {
    set(
      progress.phase === "downloading"
        ? { phase: "downloading", downloaded: progress.downloaded, total: progress.total ?? undefined }
        : { phase: "installing" },
    );
  });
}

/**
 * Installs what the last check offered and restarts into it, once `beforeRestart` has settled: a guest screen
 * waits there until nobody is at it. False when there was nothing to install or it failed.
 */
export async function installUpdate(
  now = Date.now,
  { beforeRestart }: { beforeRestart?: () => Promise<void> } = {},
): Promise<boolean> {
  const before = useUpdateState.getState().state;
  if (before.phase !== "available") return false;
  const { version } = before;
  followProgress();
  set({ phase: "downloading", downloaded: 0 });
  const answer = await settled(updater.install());
  if (answer.status === "error") {
    const message = failureMessage(answer.error);
    logger.warn(`Update install failed: ${message}`);
    set({ phase: "failed", message, at: now() });
    return false;
  }
  set({ phase: "installed", version });
  await beforeRestart?.();
  await commands.appRestart();
  return true;
}
