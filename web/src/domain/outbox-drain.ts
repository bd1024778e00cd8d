// How the master's front end drains an outbox: one pass at a time, a pass at once, then every minute and
// whenever the network comes back. What a pass does is each outbox's own.

import { useEffect } from "react";

const PASS_INTERVAL_MS = 60_000;

/** The pass, made never to overlap itself: one asked for while another runs answers 0 at once. */
export function oneAtATime<Args extends unknown[]>(
  pass: (...args: Args) => Promise<number>,
): (...args: Args) => Promise<number> {
  let running = false;
  return async (...args) => {
    if (running) return 0;
    running = true;
    try {
      return await pass(...args);
    } finally {
      running = false;
    }
  };
}

/** Keeps `kick` starting passes while the device is the master; elsewhere nothing runs. */
export function useDrainOnMaster(role: string | undefined, kick: () => void): void {
  useEffect(() => {
    if (role !== "master") return;
    kick();
    const timer = window.setInterval(kick, PASS_INTERVAL_MS);
    window.addEventListener("online", kick);
    return () => {
      window.clearInterval(timer);
      window.removeEventListener("online", kick);
    };
  }, [role, kick]);
}
