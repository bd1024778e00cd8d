import { Eye } from "lucide-react";
import { useModule } from "@/domain/modules";
import { ordering } from "@/domain/orders/settings";
import { useSetting, useStoredText } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import { PageLink } from "@/parts/page-link";
import { WeekRows } from "@/parts/week-editor";
import {
  Banner,
  Button,
  ButtonRow,
  Checkbox,
  DigitsInput,
  FormRow,
  FormSection,
  Section,
  SwitchRow,
} from "@/ui";
import { openKioskPreview } from "../preview/open";
import { KIOSK_KINDS } from "../settings";
import type { KioskTabProps } from "./kiosk-page";

function usePickupBoardOn(): boolean {
  const text = useStoredText(venueSettings.pickupBoard);
  try {
    return JSON.parse(text ?? "{}")?.enabled === true;
  } catch {
    return false;
  }
}

export function GeneralTab({ draft, patch }: KioskTabProps) {
  const t = useT("tessaron.kiosk_settings");
  const { viewOnly } = usePageAccess();
  const on = useModule("kiosk");
  const pickupOn = usePickupBoardOn();
  const sold = useSetting(ordering.types);
  const openingHours = useSetting(venue.openingHours);
  const offered = KIOSK_KINDS.filter((kind) => sold.includes(kind));
  const toggleKind = (kind: (typeof KIOSK_KINDS)[number], ticked: boolean) =>
    patch({
      orderTypes: KIOSK_KINDS.filter((each) => (each === kind ? ticked : draft.orderTypes.includes(each))),
    });
  return (
    <div className="flex flex-col gap-5">
      <Banner tone={on ? "ok" : "warn"} action={<PageLink page="modules">{t("to_modules")}</PageLink>}>
        {t(on ? "module_on" : "module_off")}
      </Banner>
      {!pickupOn && <Banner tone="info">{t("pickup_off")}</Banner>}
      <Section title={t("preview_title")} description={t("preview_hint")}>
        <ButtonRow>
          <Button variant="outline" icon={Eye} onClick={() => void openKioskPreview({})}>
            {t("preview_open")}
          </Button>
        </ButtonRow>
      </Section>
      <FormSection title={t("order_kinds")}>
        {offered.length === 0 ? (
          <p className="text-fg-muted">{t("kinds_none_sold")}</p>
        ) : (
          <div className="flex flex-wrap gap-4">
            {offered.map((kind) => (
              <Checkbox
                key={kind}
                label={t(`kind_${kind}`)}
                disabled={viewOnly}
                checked={draft.orderTypes.includes(kind)}
                onChange={(ticked) => toggleKind(kind, ticked)}
              />
            ))}
          </div>
        )}
        {sold.includes("delivery") && <p className="text-caption text-fg-muted">{t("kinds_no_delivery")}</p>}
        {draft.payment === "counter" && (
          <SwitchRow
            label={t("send_at_confirm")}
            hint={t("send_at_confirm_hint")}
            disabled={viewOnly}
            checked={draft.sendAtConfirm}
            onChange={(sendAtConfirm) => patch({ sendAtConfirm })}
          />
        )}
        <FormRow label={t("max_open_unpaid")} hint={t("max_open_unpaid_hint")}>
          <DigitsInput
            className="w-20"
            maxLength={2}
            disabled={viewOnly}
            value={draft.maxOpenUnpaid}
            onValueChange={(maxOpenUnpaid) => patch({ maxOpenUnpaid })}
          />
        </FormRow>
      </FormSection>
      <FormSection
        title={t("hours")}
        description={t(draft.hours.length === 0 ? "hours_always" : "hours_some")}
      >
        {/* The buttons and the days are rows of one card. */}
        <ButtonRow>
          <Button
            variant="outline"
            size="sm"
            disabled={viewOnly || !openingHours?.length}
            onClick={() => patch({ hours: [...(openingHours ?? [])] })}
          >
            {t("hours_copy")}
          </Button>
          <Button variant="outline" size="sm" disabled={viewOnly} onClick={() => patch({ hours: [] })}>
            {t("hours_clear")}
          </Button>
        </ButtonRow>
        <WeekRows
          ranges={draft.hours}
          onChange={(hours) => patch({ hours })}
          closedLabel={t("hours_closed")}
          disabled={viewOnly}
        />
      </FormSection>
    </div>
  );
}
