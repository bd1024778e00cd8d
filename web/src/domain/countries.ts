// Countries and their time zones, as the platform knows them, and the choices that pickers offer.

import { supportedCurrencies } from "./currencies";
import { knownZone } from "./date-formats";

const LETTERS = [..."ABCDEFGHIJKLMNOPQRSTUVWXYZ"];

/** A value that a picker offers, with what it shows. */
export interface Choice {
  value: string;
  label: string;
}

/** Engines offer it as a method or, the older ones, as a property. */
type ZonedLocale = Intl.Locale & { getTimeZones?(): string[] | undefined; timeZones?: string[] };

function timeZonesOf(country: string | undefined): string[] {
  if (!country || !/^[A-Z]{2}$/.test(country)) return [];
  const locale: ZonedLocale = new Intl.Locale(`und-${country}`);
  // A withdrawn code answers for its successor.
  if (locale.region !== country) return [];
  return locale.getTimeZones?.() ?? locale.timeZones ?? [];
}

/** Whichever of a zone's names is given: "Asia/Kolkata" is "Asia/Calcutta". */
export function isTimeZoneOf(country: string, zone: string): boolean {
  return (
    zone !== "" && timeZonesOf(country).some((own) => own === zone || knownZone(own) === knownZone(zone))
  );
}

export function onlyTimeZoneOf(country: string | undefined): string | undefined {
  const zones = timeZonesOf(country);
  return zones.length === 1 ? zones[0] : undefined;
}

let codes: string[] | undefined;

function countryCodes(): string[] {
  codes ??= LETTERS.flatMap((first) => LETTERS.map((second) => first + second)).filter(
    (code) => timeZonesOf(code).length > 0,
  );
  return codes;
}

export function countryOfTimeZone(zone: string): string | undefined {
  return countryCodes().find((code) => timeZonesOf(code).includes(zone));
}

export function countryName(country: string, language: string): string {
  if (!/^[A-Z]{2}$/.test(country)) return country;
  return new Intl.DisplayNames(language, { type: "region" }).of(country) ?? country;
}

export function countryOptions(language: string, countries = countryCodes()): Choice[] {
  const names = new Intl.DisplayNames(language, { type: "region" });
  return countries
    .map((code) => ({ value: code, label: names.of(code) ?? code }))
    .sort((first, second) => first.label.localeCompare(second.label, language));
}

export function currencyOptions(language: string): Choice[] {
  return supportedCurrencies(language).map(({ code, name }) => ({ value: code, label: `${code} · ${name}` }));
}

/** The country's own zones first. */
export function timeZoneOptions(country: string | undefined, current: string | undefined): Choice[] {
  const zones = new Set([
    ...timeZonesOf(country),
    current || "UTC",
    "UTC",
    ...Intl.supportedValuesOf("timeZone"),
  ]);
  return [...zones].map((zone) => ({ value: zone, label: zone.replaceAll("_", " ") }));
}
