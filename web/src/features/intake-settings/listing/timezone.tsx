import { useState } from "react";
import { zoneOf } from "@/domain/external-order/zone-clock";
import { showFailure } from "@/domain/failures";
import { loadSettings, saveSettings, useSettingsUnreadable } from "@/domain/settings";
import { useT } from "@/i18n";
import { listingZoneSetting } from "@/services/intake/listing-rows";
import type { ListingRow } from "@/services/intake/listing-status";
import { Banner, Button, Combobox, Field, toast } from "@/ui";

/** The listing's zone and the venue's, or that the settings they are read from could not be. */
export function TimezoneLine({ row }: { row: ListingRow }) {
  const t = useT("tessaron.intake_settings");
  const unreadable = useSettingsUnreadable();
  if (unreadable) {
    return (
      <Banner
        tone="warn"
        action={
          <Button variant="outline" onClick={() => void loadSettings().catch(() => {})}>
            {t("retry")}
          </Button>
        }
      >
        {t("zones_unreadable")}
      </Banner>
    );
  }
  const venueZone = row.venueZone ?? "—";
  return (
    <p className="text-caption text-fg-muted">
      {row.zoneConfigured ? t("zone_configured", { zone: row.zone }) : t("zone_assumed", { zone: venueZone })}
      {row.zoneConfigured && row.zone !== row.venueZone && ` ${t("zone_venue_differs", { zone: venueZone })}`}
    </p>
  );
}

/** Every zone this system knows, by name, sorted. */
function knownZones(): string[] {
  return Intl.supportedValuesOf("timeZone").filter((zone) => zoneOf(zone) !== undefined);
}

/** Confirms the zone this listing keeps on the platform; it changes only how its hours are read here. */
export function TimezoneControl({ row, cannotReadHours }: { row: ListingRow; cannotReadHours: boolean }) {
  const t = useT("tessaron.intake_settings");
  const setting = listingZoneSetting(row.bridgeVenueId, row.platform);
  const current = row.zoneConfigured ? row.zone : undefined;
  const [chosen, setChosen] = useState<string | undefined>(current);
  const [busy, setBusy] = useState(false);
  const options = [...new Set([current, row.venueZone, "UTC", ...knownZones().sort()])]
    .filter((zone): zone is string => zone !== undefined && zoneOf(zone) !== undefined)
    .map((zone) => ({ value: zone, label: zone.replaceAll("_", " ") }));
  const valid = chosen !== undefined && zoneOf(chosen) !== undefined;

  return (
    <div className="flex flex-col gap-2">
      <TimezoneLine row={row} />
      <p className="text-caption text-fg-muted">{t("zone_help")}</p>
      <div className="flex flex-wrap items-end gap-2">
        <Field label={t("listing_zone")} className="w-72">
          <Combobox options={options} value={chosen ?? null} onChange={setChosen} />
        </Field>
        <Button
          disabled={!valid || chosen === current}
          busy={busy}
          onClick={async () => {
            if (!chosen) return;
            setBusy(true);
            try {
              await saveSettings([setting.key, chosen]);
              toast.success(t("saved"));
            } catch (error) {
              showFailure(error);
            } finally {
              setBusy(false);
            }
          }}
        >
          {t("save")}
        </Button>
      </div>
      {cannotReadHours && <p className="text-caption text-fg-muted">{t("holiday_unchecked")}</p>}
    </div>
  );
}
