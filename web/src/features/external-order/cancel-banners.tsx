// The orders a platform cancelled because nobody accepted them, until the listing is known to be open again.

import { useState } from "react";
import { useDates } from "@/domain/dates";
import { useIsMaster } from "@/domain/device";
import { slashKey } from "@/domain/external-order/intake-config";
import { platformLabel } from "@/domain/external-order/platform-label";
import { platformCapabilities } from "@/domain/external-order/platforms";
import { failureText } from "@/domain/failures";
import { useT } from "@/i18n";
import { listings } from "@/services/intake/intake-service";
import { type IntakeState, intakeStore, type UnacceptedCancel } from "@/services/intake/intake-store";
import { Banner, Button, toast } from "@/ui";

/** Open again, closed, or not heard of since the cancel: the newer of the venue alert and the listing's status. */
export function storeSince(
  state: Pick<IntakeState, "venueAlerts" | "platformVenues">,
  venue: string,
  platform: string,
  cancel: UnacceptedCancel,
): "open" | "closed" | "unknown" {
  const cancelMs = Date.parse(cancel.at);
  const alert = state.venueAlerts[slashKey(venue, platform)];
  const alertMs = alert && alert.status !== "info" ? Date.parse(alert.detectedAt) : Number.NaN;
  const listing = (state.platformVenues[venue] ?? []).find((candidate) => candidate.platform === platform);
  const status = (listing?.status ?? {}) as { isOpen?: unknown; fetchedAt?: unknown };
  const statusMs =
    typeof status.isOpen === "boolean" && typeof status.fetchedAt === "string"
      ? Date.parse(status.fetchedAt)
      : Number.NaN;
  const fromAlert = alertMs > cancelMs ? { at: alertMs, open: alert?.status === "recovered" } : undefined;
  const fromStatus = statusMs > cancelMs ? { at: statusMs, open: status.isOpen === true } : undefined;
  const newest = [fromAlert, fromStatus]
    .filter((entry) => entry !== undefined)
    .sort((a, b) => b.at - a.at)[0];
  if (!newest) return "unknown";
  return newest.open ? "open" : "closed";
}

export function CancelBanners() {
  const cancels = intakeStore.use((state) => state.unacceptedCancels);
  const state = intakeStore.use((all) => all);
  const entries = Object.entries(cancels).flatMap(([key, cancel]) => {
    const [venue = "", platform = ""] = key.split("/");
    const since = storeSince(state, venue, platform, cancel);
    return since === "open" ? [] : [{ key, venue, platform, cancel, since }];
  });
  if (entries.length === 0) return null;
  return (
    <div className="flex flex-col gap-2">
      {entries.map(({ key, ...entry }) => (
        <CancelBanner key={key} {...entry} />
      ))}
    </div>
  );
}

function CancelBanner({
  venue,
  platform,
  cancel,
  since,
}: {
  venue: string;
  platform: string;
  cancel: UnacceptedCancel;
  since: "closed" | "unknown";
}) {
  const t = useT("tessaron.delivery");
  const dates = useDates();
  const master = useIsMaster();
  const [working, setWorking] = useState(false);
  const name = cancel.platformBrand?.name || platformLabel(platform);
  const closes = platformCapabilities(platform).closesStoreWhenUnaccepted === true;
  const reopen = async () => {
    setWorking(true);
    try {
      const open = await listings.reopen(venue, platform);
      if (open) {
        toast.success(t("store_open_again"));
        intakeStore.dismissUnacceptedCancel(venue, platform);
      } else
        toast.warning(t("store_still_closed"), { description: t("store_opens_itself", { platform: name }) });
    } catch (error) {
      toast.error(failureText(error, String(error)));
    } finally {
      setWorking(false);
    }
  };
  return (
    <Banner
      tone="danger"
      title={t("unaccepted_banner", {
        platform: name,
        order: cancel.displayCode ?? "",
        time: dates.time(cancel.at),
      })}
      action={
        <div className="flex gap-2">
          {master && (closes || since === "closed") && (
            <Button size="sm" variant="outline" busy={working} onClick={reopen}>
              {t("reopen_store")}
            </Button>
          )}
          <Button
            size="sm"
            variant="ghost"
            onClick={() => intakeStore.dismissUnacceptedCancel(venue, platform)}
          >
            {t("dismiss")}
          </Button>
        </div>
      }
    >
      {closes && <p>{t("unaccepted_closes", { platform: name })}</p>}
      <p>
        {since === "closed"
          ? t("store_reported_closed", { platform: name })
          : t("store_not_heard", { platform: name })}
      </p>
    </Banner>
  );
}
