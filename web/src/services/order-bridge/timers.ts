// The clock and the timers of the bridge client, passed in so that a test can move time by hand.

export type TimerHandle = unknown;

export interface Timers {
  setTimeout(run: () => void, delayMs: number): TimerHandle;
  clearTimeout(handle: TimerHandle): void;
  setInterval(run: () => void, intervalMs: number): TimerHandle;
  clearInterval(handle: TimerHandle): void;
  now(): number;
}

export const realTimers: Timers = {
  setTimeout: (run, delayMs) => globalThis.setTimeout(run, delayMs),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
  setInterval: (run, intervalMs) => globalThis.setInterval(run, intervalMs),
  clearInterval: (handle) => globalThis.clearInterval(handle as ReturnType<typeof setInterval>),
  now: () => Date.now(),
};

export function sleep(timers: Timers, delayMs: number): Promise<void> {
  return new Promise((woken) => timers.setTimeout(woken, delayMs));
}
