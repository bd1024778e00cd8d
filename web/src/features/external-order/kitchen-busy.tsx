// Kitchen busy: for as long as the platforms allow, an hour at most, every new order promises them a few more minutes.

import { useCallback, useState } from "react";
import { useDates, useEvery } from "@/domain/dates";
import { platformLabel } from "@/domain/external-order/platform-label";
import { useT } from "@/i18n";
import { type BusyEntry, busyCapable, busyChoices } from "@/services/intake/busy";
import { busyMode } from "@/services/intake/intake-service";
import { intakeStore } from "@/services/intake/intake-store";
import { Button, Modal, toast } from "@/ui";

const BUSY_REREAD_MS = 30_000;

/** The busy periods in force, read again every 30 s. */
export function useBusyEntries(): [BusyEntry[], () => void] {
  const [entries, setEntries] = useState<BusyEntry[]>([]);
  const read = useCallback(() => {
    void busyMode.active().then(setEntries);
  }, []);
  useEvery(BUSY_REREAD_MS, read);
  return [entries, read];
}

/** The title bar's control; nothing while no listing takes busy mode and none is busy. */
export function KitchenBusy({ entries, onChange }: { entries: BusyEntry[]; onChange(): void }) {
  const t = useT("tessaron.delivery");
  const dates = useDates();
  const platformVenues = intakeStore.use((state) => state.platformVenues);
  const [open, setOpen] = useState(false);
  const [working, setWorking] = useState(false);
  const capable = busyCapable(platformVenues);
  if (capable.length === 0 && entries.length === 0) return null;

  const report = (failures: { platform: string; message: string }[]) => {
    for (const { platform, message } of failures)
      toast.error(t("busy_refused", { platform: platformLabel(platform) }), {
        description: message,
        duration: 15_000,
      });
  };

  if (entries.length > 0) {
    const delay = Math.max(...entries.map((entry) => entry.delayMinutes));
    const until =
      entries
        .map((entry) => entry.until)
        .sort()
        .at(-1) ?? "";
    return (
      <div className="flex items-center gap-2 rounded-lg bg-status-warn-surface px-3 py-1 text-status-warn-fg">
        <span className="font-semibold">
          {t("busy_running", { minutes: delay, time: dates.time(until) })}
        </span>
        <Button
          size="sm"
          variant="outline"
          busy={working}
          onClick={async () => {
            setWorking(true);
            const failures = await busyMode.end().finally(() => setWorking(false));
            report(failures);
            if (failures.length === 0) toast.success(t("busy_ended"));
            onChange();
          }}
        >
          {t("busy_end")}
        </Button>
      </div>
    );
  }

  const period = Math.min(60, ...capable.map((listing) => listing.maxForMinutes));
  const platforms = [...new Set(capable.map((listing) => platformLabel(listing.platform)))].join(", ");
  return (
    <>
      <Button variant="outline" onClick={() => setOpen(true)}>
        {t("busy_open")}
      </Button>
      {open && (
        <Modal title={t("busy_title")} onClose={() => setOpen(false)}>
          <p>{t("busy_lead", { minutes: period, platforms })}</p>
          <p className="text-caption text-fg-muted">{t("busy_suggest_hint")}</p>
          <div className="flex flex-col gap-2">
            {busyChoices(capable).map((minutes) => (
              <Button
                key={minutes}
                size="lg"
                variant="outline"
                disabled={working}
                onClick={async () => {
                  setWorking(true);
                  const failures = await busyMode.start(minutes, capable).finally(() => setWorking(false));
                  report(failures);
                  setOpen(false);
                  onChange();
                }}
              >
                {t("busy_choice", { minutes })}
              </Button>
            ))}
          </div>
          <p className="text-caption text-fg-muted">{t("busy_pause_hint")}</p>
        </Modal>
      )}
    </>
  );
}
