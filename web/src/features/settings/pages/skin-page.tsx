import { appearance } from "@/domain/appearance";
import { BACKOFFICE_QUERY, useManaged } from "@/domain/backoffice/connection";
import { useInstantSetting } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { lastPullSummary } from "@/services/backoffice/pull";
import {
  Banner,
  displayVenueSkinId,
  FormSection,
  RadioCards,
  Section,
  SwitchRow,
  selectableSkinIds,
  skin,
  skinLabel,
} from "@/ui";

export function SkinPage() {
  const t = useT("tessaron.appearance");
  const [storedId, setSkinId] = useInstantSetting(appearance.skin);
  const [signature, setSignature] = useInstantSetting(appearance.signature);
  const skinId = displayVenueSkinId(storedId);
  const lastPull = useNative({
    key: [BACKOFFICE_QUERY, "skin"],
    read: async () => (await lastPullSummary()) ?? null,
  });
  const isServed = Boolean(useManaged() && lastPull.data?.servesSkin);

  const options = [...new Set([...selectableSkinIds, skinId])].map((id) => ({
    value: id,
    label: skinLabel(id),
    hint: selectableSkinIds.includes(id) ? t(`about_${id}`) : t("about_served"),
  }));

  return (
    <>
      <Section title={t("skin")} description={t("skin_hint")}>
        {isServed && <Banner>{t("skin_managed")}</Banner>}
        <RadioCards
          aria-label={t("skin")}
          className="sm:grid-cols-2"
          options={options}
          value={skinId}
          disabled={isServed}
          onChange={setSkinId}
        />
      </Section>
      <FormSection title={t("guests")}>
        <SwitchRow
          label={t("signature")}
          hint={t("signature_hint", { product: skin.productName })}
          checked={signature}
          onChange={setSignature}
        />
      </FormSection>
    </>
  );
}
