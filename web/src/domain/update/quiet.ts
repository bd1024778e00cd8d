// Whether a restart now would cut through a guest. A kiosk or a customer display has no one to agree to an
// install: its screen says while it is up whether it stands between guests, and an update waits for that.

import { useEffect, useRef } from "react";
import { sleep } from "@/base/sleep";

/** True while nobody is at the screen: a kiosk with no basket on its idle screen, a display with nothing shown. */
export type Quietness = () => boolean;

const POLL_MS = 1000;

let screen: Quietness | undefined;

/** Called by the guest screen while it is up; what it answers is no longer asked once it has gone. */
export function tellQuietness(isQuiet: Quietness): () => void {
  screen = isQuiet;
  return () => {
    if (screen === isQuiet) screen = undefined;
  };
}

/** No screen up yet counts as busy: nothing tells that nobody is there. */
export function isQuietNow(): boolean {
  return screen?.() ?? false;
}

/** Settles once the screen stands between guests, looking again every second. */
export async function untilQuiet(poll = POLL_MS): Promise<void> {
  while (!isQuietNow()) await sleep(poll);
}

/**
 * For a screen whose quiet is a value of its render: tells it while mounted, reading the latest value. With
 * `undefined` it leaves the telling to a screen inside it.
 */
export function useQuietWhile(isQuiet: boolean | undefined): void {
  const latest = useRef(isQuiet);
  latest.current = isQuiet;
  const tells = isQuiet !== undefined;
  useEffect(() => (tells ? tellQuietness(() => latest.current ?? false) : undefined), [tells]);
}
