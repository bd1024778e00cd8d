import { logger, safeStringify } from "@/native/log";

/** A fault in a loop must not fill the disk. */
const MAX_REPORTS_PER_PAGE = 50;

export function logUncaughtErrors() {
  let reports = 0;
  function report(source: string, error: unknown) {
    if (++reports > MAX_REPORTS_PER_PAGE) return;
    const text = error instanceof Error ? `${error.message}\n${error.stack}` : safeStringify(error);
    logger.error(`[${source}] ${text}`);
  }
  window.addEventListener("unhandledrejection", (event) => report("unhandledrejection", event.reason));
  window.addEventListener("error", (event) => report("window.onerror", event.error ?? event.message));
}
