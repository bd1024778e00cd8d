// The languages that the catalog is written in.

import { useMemo } from "react";
import { useLanguage } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import { asTexts } from "../json-readers";
import { isSameLanguage, type LocalizedText, resolveText } from "../localized";
import { change, documentSetting, getSetting, saveSettings, useSetting } from "../settings";

export const OFFERED_LANGUAGE_TAGS = `
  en-US ka-GE ru-RU de-DE es-ES fr-FR it-IT pl-PL pt-PT nl-NL sv-SE nb-NO da-DK fi-FI cs-CZ sk-SK hu-HU
  ro-RO el-GR tr-TR uk-UA lv-LV lt-LT et-EE hy-AM az-AZ he-IL ar-AE ja-JP ko-KR zh-CN id-ID sw-TZ mk-MK
  ms-MY vi-VN hr-HR sl-SI`
  .trim()
  .split(/\s+/);

/** The base language first, and one tag a language. Empty until a venue has chosen. */
export const catalogLanguages = documentSetting(venueSettings.catalogLanguages, (stored) => {
  const tags = asTexts(stored).map((tag) => tag.trim());
  return tags.filter((tag, index) => tags.findIndex((other) => isSameLanguage(other, tag)) === index);
});

export function catalogTagOf(interfaceLanguage: string): string {
  const language = interfaceLanguage === "no" ? "nb" : interfaceLanguage;
  return OFFERED_LANGUAGE_TAGS.find((tag) => isSameLanguage(tag, language)) ?? "en-US";
}

export async function writeCatalogLanguages(tags: string[]): Promise<void> {
  if (tags.length === 0) throw new Error(`${catalogLanguages.key}: the base language cannot be removed`);
  await saveSettings(change(catalogLanguages, tags)).catch((cause) => {
    throw new Error(`could not write ${catalogLanguages.key}`, { cause });
  });
}

/** Gives a venue without a base language that of its country, else that of its screens. */
export async function seedCatalogLanguages(country: string, interfaceLanguage: string): Promise<string[]> {
  if (getSetting(catalogLanguages).length === 0) {
    const ofCountry = OFFERED_LANGUAGE_TAGS.find((tag) => tag.endsWith(`-${country.toUpperCase()}`));
    await writeCatalogLanguages([ofCountry ?? catalogTagOf(interfaceLanguage)]);
  }
  return getSetting(catalogLanguages);
}

/** `localized(item.name)`: a catalog text in the screen's language, else in the catalog's base language. */
export function useLocalized(): (text: LocalizedText | string | null | undefined) => string {
  const language = useLanguage();
  const base = useSetting(catalogLanguages)[0] ?? "en";
  return useMemo(
    () => (text) => resolveText(text, language === "no" ? "nb" : language, base),
    [language, base],
  );
}
