// How the master's front end drains an outbox: one pass at a time, a pass at once, then every minute and
// whenever the network comes back. What a pass does is each outbox's own.

import { useEffect } from "react";

const PASS_INTERVAL_MS = 60_000;

/**
 * The pass, made never to overlap itself. One asked for while another runs is run once that one is over, so that
 * what was queued meanwhile goes then rather than at the next minute; however often it was asked for meanwhile,
 * that is one pass, with the latest arguments, and each of those calls answers what it did.
 */
export function oneAtATime<Args extends unknown[]>(
  pass: (...args: Args) => Promise<number>,
): (...args: Args) => Promise<number> {
  let running = false;
  let waiting: { args: Args; done: Promise<number>; begin(answer: Promise<number>): void } | undefined;
  const run = async (args: Args): Promise<number> => {
    running = true;
    try {
      return await pass(...args);
    } finally {
      running = false;
      const follow = waiting;
      waiting = undefined;
      follow?.begin(run(follow.args));
    }
  };
  return (...args) => {
    if (!running) return run(args);
    if (!waiting) {
      let begin: (answer: Promise<number>) => void = () => {};
      const done = new Promise<number>((settle) => {
        begin = settle;
      });
      waiting = { args, done, begin };
    }
    waiting.args = args;
    return waiting.done;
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
