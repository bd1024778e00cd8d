import { useEffect } from "react";
import { errorMessage } from "@/base/errors";
import { HOUR_MS, MINUTE_MS } from "@/domain/calendar";
import { useProfile } from "@/domain/device";
import { appVersionQuery } from "@/domain/versions";
import { currentLanguage } from "@/i18n";
import { logger } from "@/native/log";
import { useNative } from "@/native/query";
import { runUsageReport } from "@/services/usage/run";
import { skin } from "@/ui";
import { announceUsageRun } from "./last-run";

/** A while after start, then about once a day, a master that is not training sends its usage report. */
export function UsageReporting() {
  const profile = useProfile();
  const appVersion = useNative(appVersionQuery).data;
  const reporting = profile?.role === "master" && !profile.training && appVersion !== undefined;

  useEffect(() => {
    if (!reporting || appVersion === undefined) return;
    let timer: number | undefined;
    const schedule = (delayMs: number) => {
      timer = window.setTimeout(async () => {
        try {
          await runUsageReport({
            appVersion,
            skin: skin.id,
            channel: skin.updateChannel ?? "",
            uiLanguage: currentLanguage(),
            osLanguage: navigator.language,
          });
          announceUsageRun();
        } catch (error) {
          logger.debug(`telemetry: ${errorMessage(error, String(error))}`);
        }
        schedule(24 * HOUR_MS + Math.random() * HOUR_MS);
      }, delayMs);
    };
    schedule(MINUTE_MS + Math.random() * 4 * MINUTE_MS);
    return () => window.clearTimeout(timer);
  }, [reporting, appVersion]);

  return null;
}
