import { useMemo } from "react";
import {
  countryOptions,
  currencyOptions,
  isTimeZoneOf,
  onlyTimeZoneOf,
  timeZoneOptions,
} from "@/domain/countries";
import { defaultCurrencyOf } from "@/domain/currencies";
import type { VenueIdentity } from "@/domain/venue/identity";
import { useLanguage, useT } from "@/i18n";
import { textLimits } from "@/native/bindings.gen";
import { Banner, Button, Combobox, confirm, FormRow, FormSection, Input } from "@/ui";

export interface IdentityTabProps {
  identity: VenueIdentity;
  onChange(changes: Partial<VenueIdentity>): void;
}

type PlaceField = "country" | "currency" | "timezone";

export function PlaceTab({ identity, onChange }: IdentityTabProps) {
  const t = useT("tessaron.identity");
  const language = useLanguage();
  const { country, timezone } = identity;
  const countries = useMemo(() => countryOptions(language), [language]);
  const currencies = useMemo(() => currencyOptions(language), [language]);
  const zones = useMemo(() => timeZoneOptions(country, timezone, language), [country, timezone, language]);
  const options = { country: countries, currency: currencies, timezone: zones };
  const onlyZone = onlyTimeZoneOf(country);

  async function change(field: PlaceField, value: string) {
    const name = options[field].find((option) => option.value === value)?.label;
    const question = { title: t(`change_${field}_title`, { name }), description: t(`change_${field}_body`) };
    if (value === identity[field] || !(await confirm({ ...question, confirmLabel: t("change_confirm") })))
      return;
    // The first country brings its currency along, unless one was chosen in place of the default.
    const isFirstCountry = field === "country" && !country && identity.currency === "USD";
    onChange({
      [field]: value,
      ...(isFirstCountry && { currency: defaultCurrencyOf(value) ?? identity.currency }),
    });
  }

  return (
    <>
      <FormSection>
        <FormRow label={t("venue_name")} hint={t("venue_name_hint")}>
          <Input
            className="w-72"
            limit={textLimits.venueName}
            value={identity.venueName}
            onValueChange={(venueName) => onChange({ venueName })}
          />
        </FormRow>
        {(["country", "currency", "timezone"] as const).map((field) => (
          <FormRow key={field} label={t(field)} hint={t(`${field}_hint`)}>
            <Combobox
              className="w-72"
              options={options[field]}
              placeholder={identity[field]}
              value={identity[field]}
              onChange={(value) => change(field, value)}
            />
          </FormRow>
        ))}
      </FormSection>
      {country && !isTimeZoneOf(country, timezone ?? "UTC") && (
        <Banner
          tone="warn"
          action={
            onlyZone && (
              <Button variant="outline" size="sm" onClick={() => change("timezone", onlyZone)}>
                {t("timezone_use", { zone: onlyZone })}
              </Button>
            )
          }
        >
          {t("timezone_foreign")}
        </Banner>
      )}
    </>
  );
}
