import { updatePreferences, usePreferences } from "@/domain/preferences";
import { useT } from "@/i18n";
import { DeviceResetButton } from "@/parts/device-reset";
import { Disclosure, Field, Modal, RadioCards, Segmented } from "@/ui";
import type { Density, LaneLayout } from "./density";

const DENSITIES: Density[] = ["roomy", "normal", "tight"];
const LAYOUTS: LaneLayout[] = ["columns", "stacked"];

/** This screen's own card size and lanes. The warning times are the venue's, set elsewhere. */
export function ScreenSettings({ onClose }: { onClose(): void }) {
  const t = useT("tessaron.screen_prefs");
  const kds = useT("tessaron.kds");
  const { ticketDensity = "normal", laneLayout = "columns" } = usePreferences(
    (preferences) => preferences.pages.kds,
  );
  return (
    <Modal title={kds("settings")} onClose={onClose}>
      <Field label={t("ticket_size")}>
        <RadioCards
          options={DENSITIES.map((value) => ({ value, label: t(`ticket_size_${value}`) }))}
          value={ticketDensity}
          onChange={(value) => updatePreferences({ pages: { kds: { ticketDensity: value } } })}
        />
      </Field>
      <Field label={t("lanes")} hint={t("lanes_hint")}>
        <Segmented
          options={LAYOUTS.map((value) => ({ value, label: t(`lanes_${value}`) }))}
          value={laneLayout}
          onChange={(value) => updatePreferences({ pages: { kds: { laneLayout: value } } })}
        />
      </Field>
      <p className="text-caption text-fg-muted">{t("kds_thresholds_hint")}</p>
      <Disclosure label={kds("device_setup")}>
        <p className="text-caption text-fg-muted">{kds("device_setup_hint")}</p>
        <div>
          <DeviceResetButton variant="outline" label={kds("setup_again")} />
        </div>
      </Disclosure>
    </Modal>
  );
}
