// Countries and their time zones, as the platform knows them, and the choices that pickers offer.

import { supportedCurrencies } from "./currencies";
import { knownZone } from "./date-formats";
import { MAIN_TIME_ZONES } from "./main-time-zones";

const LETTERS = [..."ABCDEFGHIJKLMNOPQRSTUVWXYZ"];

/** A value that a picker offers, with what it shows. */
export interface Choice {
  value: string;
  label: string;
}

/** Engines offer it as a method or, the older ones, as a property. */
type ZonedLocale = Intl.Locale & { getTimeZones?(): string[] | undefined; timeZones?: string[] };

export function timeZonesOf(country: string | undefined): string[] {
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

/**
 * The zone to suggest for a country: its only one, else its main one, in the spelling of the country's own list.
 * Nothing for a country the platform knows no zone of.
 */
export function mainTimeZoneOf(country: string | undefined): string | undefined {
  const zones = timeZonesOf(country);
  if (zones.length <= 1) return zones[0];
  const main = MAIN_TIME_ZONES[country ?? ""];
  if (main === undefined) return undefined;
  return zones.find((own) => own === main) ?? zones.find((own) => knownZone(own) === knownZone(main));
}

let codes: string[] | undefined;

export function countryCodes(): string[] {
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

let zoneCountries: Map<string, string> | undefined;

function countryOfZone(zone: string): string | undefined {
  zoneCountries ??= new Map(countryCodes().flatMap((code) => timeZonesOf(code).map((own) => [own, code])));
  return zoneCountries.get(zone);
}

/** The zone's own name in `language`, such as "Mitteleuropäische Zeit"; an offset where it has none. */
function zoneName(zone: string, language: string): string | undefined {
  const nameOf = (timeZoneName: "longGeneric" | "long") =>
    new Intl.DateTimeFormat(language, { timeZone: zone, timeZoneName })
      .formatToParts(Date.now())
      .find(({ type }) => type === "timeZoneName")?.value;
  try {
    const generic = nameOf("longGeneric");
    return generic && !/^(GMT|UTC)/.test(generic) ? generic : nameOf("long");
  } catch {
    return undefined;
  }
}

/**
 * A zone as a person reads it, with its name in `language`: "Österreich · Mitteleuropäische Zeit", and
 * "Berlin, Deutschland · Mitteleuropäische Zeit" where the country has several zones, its city as the
 * identifier spells it. Of the venue's own country the country goes unsaid, as its picker shows it. A zone
 * that the platform does not know shows its identifier.
 */
export function timeZoneLabel(zone: string, language: string, venueCountry?: string): string {
  const key = `${language} ${venueCountry ?? ""} ${zone}`;
  const known = zoneLabels.get(key);
  if (known) return known;
  const label = labelOf(zone, language, venueCountry);
  zoneLabels.set(key, label);
  return label;
}

const zoneLabels = new Map<string, string>();

function labelOf(zone: string, language: string, venueCountry: string | undefined): string {
  const name = zoneName(zone, language);
  if (!name) return zone.replaceAll("_", " ");
  if (!zone.includes("/")) return name;
  const city = (zone.split("/").at(-1) ?? zone).replaceAll("_", " ");
  const country = countryOfZone(zone);
  if (!country) return `${city} · ${name}`;
  // The platform names no city in the user's language: a country's only zone goes by the country alone.
  const only = onlyTimeZoneOf(country) !== undefined;
  if (country === venueCountry) return only ? name : `${city} · ${name}`;
  const place = only ? countryName(country, language) : `${city}, ${countryName(country, language)}`;
  return `${place} · ${name}`;
}

/** The country's own zones first. */
export function timeZoneOptions(
  country: string | undefined,
  current: string | undefined,
  language: string,
): Choice[] {
  const zones = new Set([
    ...timeZonesOf(country),
    current || "UTC",
    "UTC",
    ...Intl.supportedValuesOf("timeZone"),
  ]);
  return [...zones].map((zone) => ({ value: zone, label: timeZoneLabel(zone, language, country) }));
}
