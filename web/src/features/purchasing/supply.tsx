// Supply: where the venue is, for the day when stock can be ordered from local suppliers. It orders nothing yet.

import { Lock, MapPin, Truck } from "lucide-react";
import { useNavigate } from "react-router";
import { toggleOf } from "@/domain/binding";
import { countryName } from "@/domain/countries";
import { useSession } from "@/domain/session";
import { change, saveSettings, useSetting } from "@/domain/settings";
import { settingsPath, useDraft } from "@/domain/settings-page";
import { useLanguage, useT } from "@/i18n";
import {
  Badge,
  Banner,
  Button,
  Card,
  EmptyState,
  Field,
  FormRow,
  FormSection,
  Input,
  Page,
  PageBody,
  PageHeader,
  SwitchRow,
} from "@/ui";
import { supplyCity, supplyOn, venueCountry } from "./settings";

function usePlace() {
  const language = useLanguage();
  const country = useSetting(venueCountry);
  const city = useSetting(supplyCity);
  return { country, city, countryText: country ? countryName(country, language) : "" };
}

export function SupplyScreen() {
  const t = useT("tessaron.supply");
  const navigate = useNavigate();
  const permissions = useSession((session) => session.permissions);
  const isOn = useSetting(supplyOn);
  const { country, city, countryText } = usePlace();
  const openSettings = (
    <Button variant="outline" onClick={() => navigate(settingsPath("supply"))}>
      {t("open_settings")}
    </Button>
  );

  let body: React.ReactNode;
  if (permissions && !permissions.includes("venue.write"))
    body = <EmptyState icon={Lock} title={t("not_permitted")} />;
  else if (!isOn) body = <EmptyState icon={Truck} title={t("off")} action={openSettings} />;
  else
    body = (
      <PageBody width="form" className="gap-5">
        <Card>
          <h2 className="font-bold text-title">{t("headline")}</h2>
          <p className="text-fg-muted">{t("lead")}</p>
        </Card>
        <section aria-labelledby="supply-suppliers" className="flex flex-col gap-2.5">
          <h2 id="supply-suppliers" className="font-bold text-body-lg">
            {t("suppliers_title")}
          </h2>
          {(country || city) && (
            <p className="flex items-center gap-2 text-fg-muted">
              <MapPin aria-hidden className="size-4" />
              {[city, countryText].filter(Boolean).join(", ")}
            </p>
          )}
          {country && city ? (
            <Banner tone="neutral">{t("not_yet_body")}</Banner>
          ) : (
            // The country is the venue's own, set with its identity; the city is set here.
            <Banner
              tone="neutral"
              action={
                <Button
                  variant="outline"
                  onClick={() => navigate(settingsPath(country ? "supply" : "identity", true))}
                >
                  {t(country ? "set_city" : "set_country")}
                </Button>
              }
            >
              {t(country ? "no_city" : "no_country")}
            </Banner>
          )}
        </section>
        <footer className="flex flex-wrap items-center gap-3 text-caption text-fg-muted">
          <span className="flex-1">{t("turn_off_hint")}</span>
          {openSettings}
        </footer>
      </PageBody>
    );

  return (
    <Page>
      <PageHeader title={t("title")} badge={<Badge tone="info">{t("coming")}</Badge>} />
      {body}
    </Page>
  );
}

export function SupplyPage() {
  const t = useT("tessaron.supply_settings");
  const navigate = useNavigate();
  const stored = { enabled: useSetting(supplyOn), city: useSetting(supplyCity) };
  const { countryText } = usePlace();
  const { draft, patch } = useDraft(stored, {
    label: t("label"),
    async save({ enabled, city }) {
      if (enabled !== stored.enabled) await saveSettings(change(supplyOn, enabled));
      await saveSettings(change(supplyCity, city.trim()));
    },
  });

  return (
    <>
      <FormSection title={t("title")} description={t("description")}>
        <SwitchRow
          label={t("show_screen")}
          hint={draft.enabled ? t("on_note") : t("off_note")}
          {...toggleOf(draft, patch, "enabled")}
        />
      </FormSection>
      <FormSection title={t("where_title")} description={t("where_description")}>
        <FormRow label={t("country")} hint={t("country_hint")}>
          <span className="flex flex-wrap items-center gap-x-3 gap-y-2">
            <span className={countryText ? "" : "text-fg-muted"}>{countryText || t("not_set")}</span>
            <Button variant="outline" size="sm" onClick={() => navigate(settingsPath("identity", true))}>
              {countryText ? t("change_on_identity") : t("set_country")}
            </Button>
          </span>
        </FormRow>
        <Field label={t("city")} hint={t("city_hint")} layout="row">
          <Input
            className="w-64"
            placeholder={t("city_placeholder")}
            value={draft.city}
            onValueChange={(city) => patch({ city })}
          />
        </Field>
      </FormSection>
    </>
  );
}
