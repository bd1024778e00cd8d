/**
 * A size watcher that reports only when told, as a busy window's does a frame or more after the first paint.
 * Tests put it in place of the browser's with `vi.stubGlobal("ResizeObserver", LateObserver)`.
 */
export class LateObserver {
  static all: LateObserver[] = [];
  constructor(private readonly callback: ResizeObserverCallback) {
    LateObserver.all.push(this);
  }
  observe() {}
  unobserve() {}
  disconnect() {}
  report() {
    this.callback([], this as unknown as ResizeObserver);
  }
}
