import { useSettingsStore } from "@/domain/settings";
import { useDraft, usePageAccess, usePageTab } from "@/domain/settings-page";
import { useTaxRates } from "@/domain/tax";
import type { Brand } from "@/domain/venue/brands";
import { publishedIdentity, readVenueIdentity, type VenueIdentity } from "@/domain/venue/identity";
import { useT } from "@/i18n";
import { PageLink } from "@/parts/page-link";
import { Banner, FormSection, ListRow, Tabs } from "@/ui";
import { IDENTITY_FIELDS } from "../fields";
import { AddressesTab } from "./addresses-tab";
import { tidyIdentity, validateVenueIdentity } from "./identity-rules";
import { LegalTab } from "./legal-tab";
import { PlaceTab } from "./place-tab";
import { type IdentityForm, paysVat, saveIdentityForm } from "./save-identity";
import { vatProblems } from "./vat-rates";
import { VatTab } from "./vat-tab";

function BrandsTab({ brands }: { brands: Brand[] }) {
  const t = useT("tessaron.identity");
  return (
    <FormSection
      title={t("brands")}
      description={t("brands_hint")}
      actions={<PageLink page="catalog">{t("brands_open")}</PageLink>}
    >
      {brands.map(({ slug, name }) => (
        <ListRow key={slug} title={name} description={slug} />
      ))}
    </FormSection>
  );
}

/** Says what the back office has left out of the open tab. */
function NotServed({ tab, identity }: { tab: string; identity: VenueIdentity }) {
  const t = useT("tessaron.identity");
  const isMissing: Record<string, boolean> = {
    identity: !identity.country,
    legal: !identity.legalEntity,
    addresses: !identity.addresses?.trading,
  };
  return isMissing[tab] && <Banner tone="warn">{t(`not_served_${tab}`)}</Banner>;
}

export function IdentityPage() {
  const t = useT("tessaron.identity");
  useSettingsStore();
  const { managed } = usePageAccess();
  const { tabs, tab, setTab } = usePageTab(IDENTITY_FIELDS);
  const { rates, defaultId } = useTaxRates();
  const stored: IdentityForm = {
    identity: managed ? publishedIdentity() : readVenueIdentity(),
    vat: { rates, defaultId },
  };

  const { draft, patch, setDraft } = useDraft(stored, {
    label: t("tab_identity"),
    save: (form) => saveIdentityForm(stored, form, managed),
    problems: ({ identity, vat }) => [
      ...(managed ? [] : validateVenueIdentity(tidyIdentity(identity))),
      ...(paysVat(identity) ? vatProblems(vat) : []),
    ],
  });
  const { identity, vat } = draft;
  const onChange = (changes: Partial<VenueIdentity>) =>
    setDraft((form) => ({ ...form, identity: { ...form.identity, ...changes } }));

  return (
    <Tabs tabs={tabs.map((value) => ({ value, label: t(`tab_${value}`) }))} value={tab} onChange={setTab}>
      {managed && <NotServed tab={tab} identity={identity} />}
      <fieldset disabled={managed} className="contents">
        {tab === "identity" && <PlaceTab identity={identity} onChange={onChange} />}
        {tab === "legal" && <LegalTab identity={identity} onChange={onChange} />}
        {tab === "addresses" && <AddressesTab identity={identity} onChange={onChange} />}
      </fieldset>
      {tab === "vat" && !paysVat(identity) && <Banner tone="neutral">{t("vat.not_registered")}</Banner>}
      {tab === "vat" && paysVat(identity) && (
        <VatTab
          vat={vat}
          servedBp={managed ? identity.vatRateBp : undefined}
          onChange={(changed) => patch({ vat: changed })}
        />
      )}
      {tab === "brands" && <BrandsTab brands={identity.brands} />}
    </Tabs>
  );
}
