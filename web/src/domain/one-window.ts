// Work that one window of a device does for all of them.

/**
 * Runs `follow` in one window of this device at a time: a second window waits, and takes over when the first
 * one closes. Without the browser's locks every window follows.
 */
export function inOneWindow(name: string, follow: () => () => void): () => void {
  const locks = typeof navigator === "undefined" ? undefined : navigator.locks;
  if (!locks) return follow();
  const leave = new AbortController();
  let release = () => {};
  locks
    .request(name, { signal: leave.signal }, () => {
      if (leave.signal.aborted) return undefined;
      const stop = follow();
      return new Promise<void>((resolve) => {
        release = () => {
          stop();
          resolve();
        };
      });
    })
    .catch(() => {});
  return () => {
    leave.abort();
    release();
  };
}
