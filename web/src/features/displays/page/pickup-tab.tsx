import { useModule } from "@/domain/modules";
import { usePageAccess } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Banner, FormRow, FormSection, NumberInput, Section } from "@/ui";
import { PickupView } from "../pickup/pickup-board";
import { ScreenFrame } from "../screen/screen-frame";
import type { PickupBoardSettings } from "../settings";
import { LookFields } from "./look-fields";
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
    <div className="grid items-start gap-5 lg:grid-cols-[minmax(0,1fr)_minmax(0,1fr)]">
      <div className="flex flex-col gap-4">
        {!stationsOn && <Banner tone="warn">{t("stations_off")}</Banner>}
        <FormSection description={t("pickup_description")}>
          <LookFields look={settings} onChange={onChange} />
          <FormRow label={t("ready_expiry")}>
            <NumberInput
              className="w-28"
              disabled={viewOnly}
              value={Number.isNaN(expiry) ? null : expiry}
              onChange={(minutes) => onChange({ readyExpiryMinutes: minutes ?? Number.NaN })}
            />
          </FormRow>
        </FormSection>
      </div>
      <Section title={t("preview")}>
        <ScreenFrame width={1280} height={720}>
          <PickupView entries={SAMPLE_NUMBERS} />
        </ScreenFrame>
      </Section>
    </div>
  );
}
