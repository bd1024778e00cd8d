import i18next, { type i18n } from "i18next";
import { initReactI18next, useTranslation } from "react-i18next";
import {
  directionOf,
  FALLBACK_LANGUAGE,
  interfaceLanguageOf,
  pageLanguageOf,
  regionTagOf,
  resolveLanguage,
} from "./languages";

type Texts = Record<string, unknown>;

/** Looks a text up. `values` fill its `{{placeholders}}`; `count` picks `_one` or `_other`. */
export type Translate = (key: string, values?: Record<string, unknown>) => string;

// The wording of the e-mails is no text of the screens: its own reader takes every language of it at once, as a
// message goes out in the venue's language, whichever the screen shows.
const english = import.meta.glob<Texts>(["./locales/en/*.json", "!./locales/*/email-wording.json"], {
  eager: true,
  import: "default",
});
const translations = import.meta.glob<Texts>(
  ["./locales/*/*.json", "!./locales/en/*", "!./locales/*/email-wording.json"],
  { import: "default" },
);

const catalogue = i18next.createInstance();
void catalogue.use(initReactI18next).init({
  lng: FALLBACK_LANGUAGE,
  fallbackLng: FALLBACK_LANGUAGE,
  resources: {},
  initAsync: false,
  // Keys may hold ids with colons, and React escapes what it draws.
  nsSeparator: false,
  interpolation: { escapeValue: false },
  react: { useSuspense: false },
});

/** Makes `instance` count as the region of each language's catalog tag does, where i18next goes by the bare code. */
export function countByCatalogTags(instance: i18n) {
  const plurals = instance.services.pluralResolver as {
    getRule: (code: string, options?: object) => Intl.PluralRules | undefined;
  };
  const ruleOf = plurals.getRule.bind(plurals);
  plurals.getRule = (code, options) => ruleOf(regionTagOf(code), options);
}

countByCatalogTags(catalogue);

type Format = (
  value: unknown,
  format: string | undefined,
  language: string,
  options?: Record<string, unknown>,
) => unknown;

const numberFormats = new Map<string, Intl.NumberFormat>();

function numbersOf(language: string): Intl.NumberFormat {
  const known = numberFormats.get(language);
  if (known) return known;
  const format = new Intl.NumberFormat(regionTagOf(language));
  numberFormats.set(language, format);
  return format;
}

/** Makes `instance` write a `{{count}}` as the text's language writes numbers ("1.234" in German); an order's or
 * a table's number, and every other value, goes in as it is. */
export function formatCountsIn(instance: i18n) {
  const interpolator = instance.services.interpolator as unknown as { format: Format; alwaysFormat: boolean };
  const given = interpolator.format.bind(interpolator);
  interpolator.alwaysFormat = true;
  interpolator.format = (value, format, language, options) =>
    format === undefined && options?.interpolationkey === "count" && typeof value === "number"
      ? numbersOf(language).format(value)
      : given(value, format, language, options);
}

formatCountsIn(catalogue);

function addTexts(language: string, files: Texts[]) {
  for (const texts of files) catalogue.addResourceBundle(language, "translation", texts, true, true);
}

addTexts(FALLBACK_LANGUAGE, Object.values(english));

async function loadLanguage(language: string) {
  if (catalogue.hasResourceBundle(language, "translation")) return;
  const files = Object.entries(translations).filter(([path]) => path.startsWith(`./locales/${language}/`));
  addTexts(language, await Promise.all(files.map(([, load]) => load())));
}

/** A text in the screen's language, for code outside components. Components call `useT`. */
export const t: Translate = (key, values) => catalogue.t(key, values ?? {});

export function hasText(key: string): boolean {
  return catalogue.exists(key, { count: 2 });
}

/** Texts in a language other than the screen's, as a receipt needs. Takes a code or a catalog tag. */
export async function fixedT(tag: string, section?: string): Promise<Translate> {
  const language = interfaceLanguageOf(tag) ?? FALLBACK_LANGUAGE;
  await loadLanguage(language);
  return catalogue.getFixedT(language, null, section) as Translate;
}

/** The look-up of a component, which is drawn again when the language changes. Keys lie below `section`. */
export function useT(section?: string): Translate {
  return useTranslation(undefined, { keyPrefix: section }).t as Translate;
}

export function currentLanguage(): string {
  return catalogue.language;
}

export function useLanguage(): string {
  return useTranslation().i18n.language;
}

/** The tag by which the screen writes numbers and dates, its language's region's: "pt-PT" for "pt". */
export function currentLocale(): string {
  return regionTagOf(catalogue.language);
}

export function useLocale(): string {
  return regionTagOf(useLanguage());
}

let venueLanguage: string | undefined;
let wantedLanguage = FALLBACK_LANGUAGE;

/** Records the venue's interface language, which the next `applyLanguage` takes into account. */
export function setVenueLanguage(language: string | undefined) {
  venueLanguage = language;
}

/** Switches the page to the language that the device's preference ("venue", "system" or a code) leads to. */
export async function applyLanguage(preference = "venue"): Promise<void> {
  const language = resolveLanguage(preference, venueLanguage);
  wantedLanguage = language;
  await loadLanguage(language);
  const overtaken = wantedLanguage !== language;
  if (overtaken || catalogue.language === language) return;

  document.documentElement.lang = pageLanguageOf(language);
  document.documentElement.dir = directionOf(language);
  await catalogue.changeLanguage(language);
}
