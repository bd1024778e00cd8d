import { useSetting } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { FormRow, FormSection, SwitchRow } from "@/ui";
import { LogoChoice } from "./logo-choice";
import { BagSlipPreview } from "./roll-previews";
import {
  CopiesRow,
  documentEdits,
  LanguagePicker,
  LinesField,
  StampRows,
  type TabProps,
  WithPreview,
} from "./rows";

export function BagSlipTab(props: TabProps) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const brands = useSetting(venue.brands);
  const { fields: slip, set, setFlag } = documentEdits(props, "bagSlip");
  const preview = <BagSlipPreview fields={slip} />;
  const toggle = (key: string, label: string, hint?: string) => (
    <SwitchRow
      label={label}
      hint={hint}
      disabled={viewOnly}
      checked={slip[key] === true}
      onChange={(on) => setFlag(key, on)}
    />
  );
  return (
    <WithPreview preview={preview}>
      <p className="text-fg-muted">{t("bag_description")}</p>
      <FormSection title={t("when_title")}>
        <SwitchRow
          label={t("bag_slip_auto")}
          hint={t("bag_slip_auto_hint")}
          disabled={viewOnly}
          checked={slip.enabled === true && (slip.printOn ?? "auto") === "auto"}
          onChange={(on) => setFlag("enabled", on)}
        />
        <CopiesRow fields={slip} onChange={set} />
      </FormSection>
      <FormSection title={t("bag_title")}>
        <LanguagePicker fields={slip} followUi audience="receipt" onChange={set} />
        {toggle("venueNameLine", t("venue_name_line"))}
        {toggle("addressLine", t("address_line"))}
        {toggle("phoneLine", t("phone_line"))}
        {toggle("prices", t("prices"), t("prices_hint"))}
        {toggle("platformLine", t("platform_line"), t("platform_line_hint"))}
        <FormRow label={t("logo")} hint={t("logo_hint")}>
          <LogoChoice fields={slip} brands={brands} onChange={set} />
        </FormRow>
        <LinesField fields={slip} name="footerLines" label={t("footer_lines")} rows={2} onChange={set} />
        <StampRows fields={slip} onChange={set} />
      </FormSection>
    </WithPreview>
  );
}
