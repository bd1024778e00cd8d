// A clock that moves only when a test moves it, for code that takes its timers as an argument. The network
// stays real: after moving the clock, a test waits for what the timers set off.

interface Timer {
  run: () => void;
  dueAt: number;
  delayMs: number;
  everyMs?: number;
}

export class ManualTimers {
  private nowMs: number;
  private nextId = 1;
  private readonly timers = new Map<number, Timer>();
  /** Every delay that a timeout was set with, in order. */
  readonly delays: number[] = [];

  constructor(startMs = Date.parse("2026-03-14T11:00:00Z")) {
    this.nowMs = startMs;
  }

  now = (): number => this.nowMs;

  setTimeout = (run: () => void, delayMs: number): number => {
    this.delays.push(delayMs);
    return this.add({ run, dueAt: this.nowMs + delayMs, delayMs });
  };

  setInterval = (run: () => void, everyMs: number): number =>
    this.add({ run, dueAt: this.nowMs + everyMs, delayMs: everyMs, everyMs });

  clearTimeout = (handle: unknown): void => {
    this.timers.delete(handle as number);
  };

  clearInterval = this.clearTimeout;

  /** The delays of the timeouts still waiting. */
  waiting(): number[] {
    return [...this.timers.values()]
      .filter((timer) => timer.everyMs === undefined)
      .map((timer) => timer.delayMs);
  }

  /** Moves the clock on, running each timer that falls due on the way, in time order. */
  advance(byMs: number): void {
    const until = this.nowMs + byMs;
    for (;;) {
      const due = [...this.timers.entries()]
        .filter(([, timer]) => timer.dueAt <= until)
        .sort(([a, x], [b, y]) => x.dueAt - y.dueAt || a - b)[0];
      if (!due) break;
      const [id, timer] = due;
      this.nowMs = timer.dueAt;
      if (timer.everyMs === undefined) this.timers.delete(id);
      else timer.dueAt += timer.everyMs;
      timer.run();
    }
    this.nowMs = until;
  }

  private add(timer: Timer): number {
    const id = this.nextId++;
    this.timers.set(id, timer);
    return id;
  }
}
