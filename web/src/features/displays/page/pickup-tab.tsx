import { useModule } from "@/domain/modules";
import { usePageAccess } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Banner, FormRow, NumberInput, Section } from "@/ui";
import { PickupView } from "../pickup/pickup-board";
import { ScreenFrame } from "../screen/screen-frame";
import type { PickupBoardSettings } from "../settings";
import { LookTab } from "./look-fields";
import { SAMPLE_NUMBERS } from "./samples";

interface PickupTabProps {
  settings: PickupBoardSettings;
  onChange(settings: Partial<PickupBoardSettings>): void;
}

export function PickupTab({ settings, onChange }: PickupTabProps) {
  const t = useT("tessaron.displays");
  const { viewOnly } = usePageAccess();
  const stationsOn = useModule("stations");
  const expiry = settings.readyExpiryMinutes;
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
      <FormRow label={t("ready_expiry")}>
        <NumberInput
          className="w-28"
          disabled={viewOnly}
          value={Number.isNaN(expiry) ? null : expiry}
          onChange={(minutes) => onChange({ readyExpiryMinutes: minutes ?? Number.NaN })}
        />
      </FormRow>
    </LookTab>
  );
}
