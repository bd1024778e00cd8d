import { ImageIcon } from "lucide-react";
import { useState } from "react";
import { fieldOf, toggleOf } from "@/domain/binding";
import { useFilled } from "@/domain/offers";
import { ORDER_TYPES } from "@/domain/orders/settings";
import { usePicture } from "@/domain/pictures";
import { useSetting } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { slots } from "@/domain/slots";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { Slot } from "@/parts/slot";
import { Button, Checkboxes, FormRow, Input, optionsOf, Section, Segmented, SwitchRow } from "@/ui";
import { OrderScreen } from "../order/order-screen";
import type { Phase } from "../order/shown";
import { ScreenFrame } from "../screen/screen-frame";
import type { OrderDisplaySettings } from "../settings";
import { LookTab } from "./look-fields";
import { sampleOrder } from "./samples";

const PHASES = ["idle", "order", "paying", "thanks"] as const satisfies Phase[];

interface OrderTabProps {
  settings: OrderDisplaySettings;
  onChange(settings: Partial<OrderDisplaySettings>): void;
}

export function OrderTab({ settings, onChange }: OrderTabProps) {
  const t = useT("tessaron.displays");
  const kindName = useT("tessaron.order_type");
  const { viewOnly } = usePageAccess();
  const venueName = useSetting(venue.name);
  return (
    <LookTab
      look={settings}
      onChange={onChange}
      description={t("order_description")}
      preview={<Preview settings={settings} />}
    >
      <FormRow label={t("idle_text")}>
        <Input
          className="w-72"
          disabled={viewOnly}
          placeholder={venueName || t("venue_name")}
          value={settings.idleText ?? ""}
          onValueChange={(idleText) => onChange({ idleText })}
        />
      </FormRow>
      <SwitchRow
        label={t("show_logo")}
        hint={settings.showLogo && !settings.logoUrl ? t("idle_shows_name") : undefined}
        disabled={viewOnly}
        {...toggleOf(settings, onChange, "showLogo")}
      />
      {settings.showLogo && <LogoRow settings={settings} onChange={onChange} />}
      <FormRow label={t("thanks_text")}>
        <Input
          className="w-72"
          disabled={viewOnly}
          placeholder={useT("tessaron.display")("thanks")}
          value={settings.thanksText ?? ""}
          onValueChange={(thanksText) => onChange({ thanksText })}
        />
      </FormRow>
      <SwitchRow
        label={t("show_modifiers")}
        disabled={viewOnly}
        {...toggleOf(settings, onChange, "showModifiers")}
      />
      <FormRow label={t("order_kinds")}>
        <Checkboxes
          className="flex flex-wrap gap-x-6 gap-y-2"
          options={optionsOf(ORDER_TYPES, kindName)}
          disabled={viewOnly}
          {...fieldOf(settings, onChange, "orderTypes")}
        />
      </FormRow>
    </LookTab>
  );
}

function LogoRow({ settings, onChange }: OrderTabProps) {
  const t = useT("tessaron.displays");
  const { viewOnly } = usePageAccess();
  const [picking, setPicking] = useState(false);
  const hasGallery = useFilled(slots.picturePicker);
  const logo = usePicture(settings.logoUrl);
  if (!hasGallery) return null;
  return (
    <FormRow label={t("choose_idle_logo")}>
      <div className="flex flex-wrap items-center gap-2">
        {logo ? (
          <img src={logo} alt="" className="size-11 rounded-lg border object-contain" />
        ) : (
          <span className="grid size-11 place-items-center rounded-lg border text-fg-subtle">
            <ImageIcon />
          </span>
        )}
        <Button variant="outline" size="sm" disabled={viewOnly} onClick={() => setPicking(true)}>
          {settings.logoUrl ? t("replace") : t("choose_from_gallery")}
        </Button>
        {settings.logoUrl && (
          <Button
            variant="ghost"
            size="sm"
            disabled={viewOnly}
            onClick={() => onChange({ logoUrl: undefined })}
          >
            {t("use_venue_name")}
          </Button>
        )}
      </div>
      {picking && (
        <Slot
          of={slots.picturePicker}
          title={t("choose_idle_logo")}
          onPick={(logoUrl) => {
            onChange({ logoUrl });
            setPicking(false);
          }}
          onClose={() => setPicking(false)}
        />
      )}
    </FormRow>
  );
}

function Preview({ settings }: { settings: OrderDisplaySettings }) {
  const t = useT("tessaron.displays");
  const [phase, setPhase] = useState<Phase>("order");
  return (
    <Section title={t("preview")}>
      <div className="flex flex-col gap-3">
        <Segmented
          aria-label={t("preview")}
          options={PHASES.map((value) => ({ value, label: t(`phase_${value}`) }))}
          value={phase}
          onChange={setPhase}
        />
        <ScreenFrame width={1280} height={800}>
          <OrderScreen order={phase === "idle" ? undefined : sampleOrder(phase)} settings={settings} />
        </ScreenFrame>
      </div>
    </Section>
  );
}
