// The settings that follow from a venue configuration.

import type { SettingDeclaration } from "@/native/settings";
import { venueSettings as settings } from "@/native/settings.gen";
import { usualDigits } from "../currencies";
import { asFields, asList, asText, asTexts, type Fields, isFields, parseJson } from "../json-readers";
import { entry, type SettingChange, storedText, textEntry } from "../settings";
import { type Brand, type BrandMark, brandMarkUrl } from "../venue/brands";
import type { VenueConfig } from "./adapter";

const storedDocument = (setting: SettingDeclaration) => parseJson(storedText(setting));

/** Nothing is stored for an absent or empty value. */
const orNone = <T>(value: T) => value || undefined;

/** Digits that a venue has traded with stay as they are for as long as its currency does. */
function currencyDigits({ currency, currencyDigits }: VenueConfig): SettingChange[] {
  const settled =
    Number.isInteger(storedDocument(settings.venueCurrencyDigits)) &&
    storedText(settings.venueCurrency) === currency;
  return settled ? [] : [entry(settings.venueCurrencyDigits, currencyDigits ?? usualDigits(currency))];
}

/** The venue's own mark belongs to the old currency: the `locale` text without it, when the currency changes. */
function droppedCurrencyMark(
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
  const locale = droppedCurrencyMark(
    storedText(settings.venueCurrency),
    config.currency,
    storedText(settings.locale),
  );
  return [
    entry(settings.venueName, config.venueName),
    entry(settings.venueTimezone, config.timezone),
    entry(settings.venueCurrency, config.currency),
    ...currencyDigits(config),
    ...(locale ? [textEntry(settings.locale, locale)] : []),
    entry(settings.venueCountry, asText(config.country) ?? ""),
    entry(settings.venueVatRateBp, config.vatRateBp),
    entry(settings.venueLegalEntity, orNone(config.legalEntity)),
    entry(settings.venueAddresses, orNone(config.addresses)),
    entry(settings.businessDateRolloverHour, config.businessDateRolloverHour),
    entry(settings.openingHours, config.openingHours?.length ? config.openingHours : undefined),
    entry(settings.brands, config.brands),
    entry(settings.channels, config.channels),
    entry(settings.dayparts, config.dayparts),
  ];
}

export function skinSettings(skin = "", skinDocument?: Fields): SettingChange[] {
  return [
    textEntry(settings.skinDocument, skinDocument ? JSON.stringify(skinDocument) : ""),
    entry(settings.skin, skin),
  ];
}

/** Each holds one printed document with a logo, or a list of them. */
const DOCUMENT_KEYS = [settings.receipt, settings.bagSlip, settings.documentProfiles];

const documentsIn = (stored: unknown) => [stored].flat().filter(isFields);

/** The printed documents whose logo is a brand's mark that has since moved to another address. */
export function repointedLogos(brands: Brand[]): SettingChange[] {
  return DOCUMENT_KEYS.flatMap((setting): SettingChange[] => {
    const stored = storedDocument(setting);
    let moved = false;
    for (const document of documentsIn(stored)) {
      const { brand: slug, mark } = asFields(document.logoRef);
      const brand = brands.find((each) => each.slug === slug);
      const logo = brand && brandMarkUrl(brand, mark as BrandMark);
      if (!logo || logo === document.logo) continue;
      document.logo = logo;
      moved = true;
    }
    return moved ? [textEntry(setting, JSON.stringify(stored))] : [];
  });
}

/** The addresses of the pictures that the venue's settings use. */
export function picturesInSettings(brands: Brand[]): string[] {
  const withLogos = [...DOCUMENT_KEYS, settings.paymentMethods].flatMap((setting) =>
    documentsIn(storedDocument(setting)),
  );
  const plainOrQuoted = (setting: SettingDeclaration) => storedDocument(setting) ?? storedText(setting);
  return asTexts([
    ...brands.flatMap((brand) => [brand.logoUrl, ...Object.values(brand.logos ?? {})]),
    ...withLogos.map(({ logo }) => logo),
    ...asList(storedDocument(settings.galleryAssets)),
    asFields(storedDocument(settings.orderDisplay)).logoUrl,
    plainOrQuoted(settings.kioskIdleImage),
    plainOrQuoted(settings.coverImage),
  ]);
}
