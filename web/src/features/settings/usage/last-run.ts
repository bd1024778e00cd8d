import { useCallback, useEffect, useState } from "react";
import { commands } from "@/native/bindings.gen";
import { LAST_KEY, type LastRun, readLastRun } from "@/services/usage/run";

const RUN_EVENT = "tessaron://usage-run";

/** Tells an open usage card that a run has stored its outcome. */
export function announceUsageRun(): void {
  window.dispatchEvent(new Event(RUN_EVENT));
}

/** The last run as the device store holds it: `undefined` while it is read, `null` before the first. */
export function useLastUsageRun(): LastRun | null | undefined {
  const [last, setLast] = useState<LastRun | null>();
  const read = useCallback(async () => {
    const answer = await commands.storeGet(LAST_KEY);
    setLast(answer.status === "ok" ? (readLastRun(answer.data) ?? null) : null);
  }, []);
  useEffect(() => {
    void read();
    window.addEventListener(RUN_EVENT, read);
    return () => window.removeEventListener(RUN_EVENT, read);
  }, [read]);
  return last;
}
