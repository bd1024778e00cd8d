// The steps that say what the venue is.

import { ShoppingBag, Store, UtensilsCrossed } from "lucide-react";
import { useMemo } from "react";
import { countryOptions, currencyOptions, timeZoneOptions } from "@/domain/countries";
import { applyLanguage, LANGUAGES, useLanguage, useT } from "@/i18n";
import { PercentInput } from "@/parts/amount-inputs";
import { Combobox, Field, FormGrid, RadioCards, Tile } from "@/ui";
import { inCountry, type StepProps } from "./answers";
import { NameAnswer } from "./name-answer";

export function LanguageStep({ answers, answer }: StepProps) {
  function choose(language: string) {
    answer({ language });
    void applyLanguage(language);
  }

  return (
    <div className="grid grid-cols-[repeat(auto-fill,minmax(8.5rem,1fr))] gap-2">
      {LANGUAGES.map(({ code, name }) => (
        <Tile
          key={code}
          lang={code}
          selected={code === answers.language}
          className="items-center py-1 font-semibold text-caption shadow-none"
          onClick={() => choose(code)}
        >
          {name}
        </Tile>
      ))}
    </div>
  );
}

export function VenueStep({ answers, answer }: StepProps) {
  const t = useT("tessaron.first_run");
  const language = useLanguage();
  const countries = useMemo(() => countryOptions(language), [language]);
  const currencies = useMemo(() => currencyOptions(language), [language]);
  const zones = useMemo(
    () => timeZoneOptions(answers.country, answers.timezone, language),
    [answers.country, answers.timezone, language],
  );

  return (
    <FormGrid>
      <NameAnswer name="venueName" label={t("venue_name")} answers={answers} answer={answer} />
      <Field label={t("country")}>
        <Combobox
          options={countries}
          value={answers.country}
          onChange={(country) => answer(inCountry(country, answers))}
        />
      </Field>
      <Field label={t("currency")}>
        <Combobox
          options={currencies}
          value={answers.currency}
          onChange={(currency) => answer({ currency })}
        />
      </Field>
      <Field label={t("timezone")}>
        <Combobox options={zones} value={answers.timezone} onChange={(timezone) => answer({ timezone })} />
      </Field>
      <Field label={t("vat")} hint={t("vat_hint")} error={(answers.vatRateBp ?? 0) > 10000 && t("vat_range")}>
        <PercentInput
          placeholder="0"
          value={answers.vatRateBp}
          onChange={(vatRateBp) => answer({ vatRateBp })}
        />
      </Field>
    </FormGrid>
  );
}

const TRADES = [
  { value: "restaurant", icon: UtensilsCrossed },
  { value: "retail", icon: ShoppingBag },
  { value: "both", icon: Store },
] as const;

export function TradeStep({ answers, answer }: StepProps) {
  const t = useT("tessaron.first_run");
  return (
    <RadioCards
      aria-label={t("trade_title")}
      options={TRADES.map((trade) => ({
        ...trade,
        label: t(`trade_${trade.value}`),
        hint: t(`trade_${trade.value}_hint`),
      }))}
      value={answers.trade}
      onChange={(trade) => answer({ trade })}
    />
  );
}
