import { useModule } from "@/domain/modules";
import { useT } from "@/i18n";
import { Banner, Section } from "@/ui";
import { PickupView } from "../pickup/pickup-board";
import { ScreenFrame } from "../screen/screen-frame";
import type { PickupBoardSettings } from "../settings";
import { LookTab } from "./look-fields";
import { NumberRow } from "./number-row";
import { SAMPLE_NUMBERS } from "./samples";

interface PickupTabProps {
  settings: PickupBoardSettings;
  onChange(settings: Partial<PickupBoardSettings>): void;
}

export function PickupTab({ settings, onChange }: PickupTabProps) {
  const t = useT("tessaron.displays");
  const stationsOn = useModule("stations");
  return (
    <LookTab
      look={settings}
      onChange={onChange}
      description={t("pickup_description")}
      notice={!stationsOn && <Banner tone="warn">{t("stations_off")}</Banner>}
      preview={
        <Section title={t("preview")}>
          <ScreenFrame width={1280} height={720}>
            <PickupView entries={SAMPLE_NUMBERS} />
          </ScreenFrame>
        </Section>
      }
    >
      <NumberRow
        label={t("ready_expiry")}
        settings={settings}
        onChange={onChange}
        name="readyExpiryMinutes"
      />
    </LookTab>
  );
}
