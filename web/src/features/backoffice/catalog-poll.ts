import { useEffect } from "react";
import { useSetting } from "@/domain/settings";
import { catalogPollInterval, pollCatalog } from "@/services/backoffice/catalog-sync";

const RETRY_MINUTES = 5;

/**
 * Polls for a new catalog. The pull at start has just run, so the first poll is one interval away.
 * Only a new interval restarts the wait: a venue that changes some setting every day must still poll.
 */
export function CatalogPoll() {
  const intervalMinutes = useSetting(catalogPollInterval);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout>;
    let stopped = false;
    function pollIn(minutes: number) {
      timer = setTimeout(async () => {
        const succeeded = await pollCatalog();
        if (!stopped) pollIn(succeeded ? intervalMinutes : RETRY_MINUTES);
      }, minutes * 60_000);
    }
    pollIn(intervalMinutes);
    return () => {
      stopped = true;
      clearTimeout(timer);
    };
  }, [intervalMinutes]);
  return null;
}
