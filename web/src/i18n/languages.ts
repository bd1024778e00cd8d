export type Direction = "ltr" | "rtl";

export interface Language {
  /** The interface language's code, which is also the name of its folder under `locales/`. */
  code: string;
  /** The tag under which catalog texts of this language are stored. */
  catalogTag: string;
  /** What its speakers call it. */
  name: string;
}

export const FALLBACK_LANGUAGE = "en";

/** Every interface language that the screens are written in, in the order in which they are offered. */
export const LANGUAGES: readonly Language[] = [
  { code: "en", catalogTag: "en-US", name: "English" },
  { code: "ms", catalogTag: "ms-MY", name: "Bahasa Melayu" },
  { code: "id", catalogTag: "id-ID", name: "Bahasa Indonesia" },
  { code: "cs", catalogTag: "cs-CZ", name: "Čeština" },
  { code: "da", catalogTag: "da-DK", name: "Dansk" },
  { code: "de", catalogTag: "de-DE", name: "Deutsch" },
  { code: "et", catalogTag: "et-EE", name: "Eesti" },
  { code: "es", catalogTag: "es-ES", name: "Español" },
  { code: "fr", catalogTag: "fr-FR", name: "Français" },
  { code: "hr", catalogTag: "hr-HR", name: "Hrvatski" },
  { code: "it", catalogTag: "it-IT", name: "Italiano" },
  { code: "sw", catalogTag: "sw-TZ", name: "Kiswahili" },
  { code: "nl", catalogTag: "nl-NL", name: "Nederlands" },
  { code: "no", catalogTag: "nb-NO", name: "Norsk" },
  { code: "pl", catalogTag: "pl-PL", name: "Polski" },
  { code: "pt", catalogTag: "pt-PT", name: "Português" },
  { code: "ro", catalogTag: "ro-RO", name: "Română" },
  { code: "sk", catalogTag: "sk-SK", name: "Slovenčina" },
  { code: "sl", catalogTag: "sl-SI", name: "Slovenščina" },
  { code: "fi", catalogTag: "fi-FI", name: "Suomi" },
  { code: "sv", catalogTag: "sv-SE", name: "Svenska" },
  { code: "vi", catalogTag: "vi-VN", name: "Tiếng Việt" },
  { code: "el", catalogTag: "el-GR", name: "Ελληνικά" },
  { code: "mk", catalogTag: "mk-MK", name: "Македонски" },
  { code: "ru", catalogTag: "ru-RU", name: "Русский" },
  { code: "uk", catalogTag: "uk-UA", name: "Українська" },
  { code: "hy", catalogTag: "hy-AM", name: "Հայերեն" },
  { code: "ka", catalogTag: "ka-GE", name: "ქართული" },
  { code: "he", catalogTag: "he-IL", name: "עברית" },
  { code: "ar", catalogTag: "ar-AE", name: "العربية" },
];

/**
 * The locale by which a language counts and writes its numbers and dates: its catalog tag, since the bare code can
 * name another region's ("pt" alone counts as Brazil does, where 0 takes the singular, and writes 29 de dez.).
 */
export function regionTagOf(code: string): string {
  return LANGUAGES.find((language) => language.code === code)?.catalogTag ?? code;
}

/**
 * The code by which the page names the language of its texts, as hyphenation rules are named: "nb" for
 * Norwegian, whose texts are Bokmål, where the rules of "no" are found by no browser.
 */
export function pageLanguageOf(code: string): string {
  return regionTagOf(code).split("-")[0] ?? code;
}

const RIGHT_TO_LEFT = new Set(["ar", "he"]);
const OTHER_SPELLINGS: Record<string, string> = { nb: "no", nn: "no", iw: "he", in: "id" };

const primaryCode = (tag: string | null | undefined) => {
  const primary = tag?.trim().toLowerCase().split(/[-_]/)[0] ?? "";
  return OTHER_SPELLINGS[primary] ?? primary;
};

/** The interface language that serves a tag such as "de-AT" or "nb_NO", if one does. */
export function interfaceLanguageOf(tag: string | null | undefined): string | undefined {
  const code = primaryCode(tag);
  return LANGUAGES.find((language) => language.code === code)?.code;
}

/** How a text in this language runs, whether or not the screens have it: a menu may be written in any. */
export function directionOf(tag: string): Direction {
  return RIGHT_TO_LEFT.has(primaryCode(tag)) ? "rtl" : "ltr";
}

/**
 * The language that a device shows. Its preference is a code, "system" or "venue"; whatever is missing
 * gives way to the next of: the device's code, the venue's language, the system's languages, English.
 */
export function resolveLanguage(
  preference: string | undefined,
  venueLanguage: string | undefined,
  systemLanguages: readonly string[] = navigator.languages,
): string {
  const chosen = preference === "system" ? [] : [preference, venueLanguage];
  return [...chosen, ...systemLanguages].map(interfaceLanguageOf).find(Boolean) ?? FALLBACK_LANGUAGE;
}
