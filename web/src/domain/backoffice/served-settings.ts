// The settings that follow from a venue configuration.

import { usualDigits } from "../currencies";
import { asFields, asList, asText, asTexts, type Fields, isFields, parseJson } from "../documents";
import { type SettingChange, storedText } from "../settings";
import { type Brand, type BrandMark, brandMarkUrl } from "../venue/brands";
import type { VenueConfig } from "./adapter";

const storedDocument = (key: string) => parseJson(storedText(key));

const jsonOrEmpty = (value: unknown) => (value ? JSON.stringify(value) : "");

/** Digits that a venue has traded with stay as they are for as long as its currency does. */
function currencyDigits({ currency, currencyDigits }: VenueConfig): SettingChange[] {
  const settled =
    Number.isInteger(storedDocument("venue.currencyDigits")) && storedText("venue.currency") === currency;
  return settled ? [] : [["venue.currencyDigits", String(currencyDigits ?? usualDigits(currency))]];
}

/** The venue's own mark belongs to the old currency: the `locale` text without it, when the currency changes. */
export function droppedCurrencyMark(
  storedCurrency: string | undefined,
  servedCurrency: string,
  localeText: string | undefined,
): string | undefined {
  const locale = asFields(parseJson(localeText));
  const { mark, ...style } = asFields(locale.currency);
  if (!storedCurrency || storedCurrency === servedCurrency || mark === undefined) return undefined;
  return JSON.stringify({ ...locale, currency: style });
}

export function identitySettings(config: VenueConfig): SettingChange[] {
  const locale = droppedCurrencyMark(storedText("venue.currency"), config.currency, storedText("locale"));
  return [
    ["venue.name", config.venueName],
    ["venue.timezone", config.timezone],
    ["venue.currency", config.currency],
    ...currencyDigits(config),
    ...(locale ? [["locale", locale] satisfies SettingChange] : []),
    ["venue.country", asText(config.country) ?? ""],
    ["venue.vatRateBp", String(config.vatRateBp)],
    ["venue.legalEntity", jsonOrEmpty(config.legalEntity)],
    ["venue.addresses", jsonOrEmpty(config.addresses)],
    ["businessDate.rolloverHour", String(config.businessDateRolloverHour)],
    ["openingHours", jsonOrEmpty(config.openingHours?.length && config.openingHours)],
    ["brands", JSON.stringify(config.brands)],
    ["channels", JSON.stringify(config.channels)],
    ["dayparts", JSON.stringify(config.dayparts)],
  ];
}

export function skinSettings(skin = "", skinDocument?: Fields): SettingChange[] {
  return [
    ["appearance.skinDocument", jsonOrEmpty(skinDocument)],
    ["appearance.skin", skin],
  ];
}

/** Each holds one printed document with a logo, or a list of them. */
const DOCUMENT_KEYS = ["receipt", "documents.bagSlip", "documents.profiles"];

const documentsIn = (stored: unknown) => [stored].flat().filter(isFields);

/** The printed documents whose logo is a brand's mark that has since moved to another address. */
export function repointedLogos(brands: Brand[]): SettingChange[] {
  return DOCUMENT_KEYS.flatMap((key): SettingChange[] => {
    const stored = storedDocument(key);
    let moved = false;
    for (const document of documentsIn(stored)) {
      const { brand: slug, mark } = asFields(document.logoRef);
      const brand = brands.find((each) => each.slug === slug);
      const logo = brand && brandMarkUrl(brand, mark as BrandMark);
      if (!logo || logo === document.logo) continue;
      document.logo = logo;
      moved = true;
    }
    return moved ? [[key, JSON.stringify(stored)]] : [];
  });
}

/** The addresses of the pictures that the venue's settings use. */
export function picturesInSettings(brands: Brand[]): string[] {
  const withLogos = [...DOCUMENT_KEYS, "payments.methods"].flatMap((key) => documentsIn(storedDocument(key)));
  const plainOrQuoted = (key: string) => storedDocument(key) ?? storedText(key);
  return asTexts([
    ...brands.flatMap((brand) => [brand.logoUrl, ...Object.values(brand.logos ?? {})]),
    ...withLogos.map(({ logo }) => logo),
    ...asList(storedDocument("gallery.assets")),
    asFields(storedDocument("displays.orderDisplay")).logoUrl,
    plainOrQuoted("kiosk.idleImage"),
    plainOrQuoted("security.coverImage"),
  ]);
}
