// The names that one venue sells under.

import { asFields, parseJson } from "../json-readers";
import { type LocalizedText, lookupTranslation } from "../localized";

export type BrandMark =
  "wordmark" | "wordmarkAttributed" | "icon" | "lockup" | "lockupAttributed" | "lockupFull";

export interface Brand {
  slug: string;
  name: string;
  /** An object, or that object's JSON text. */
  nameI18n?: LocalizedText | string;
  nameKa?: string;
  logoUrl?: string;
  logos?: Partial<Record<BrandMark, string>>;
  color?: string;
}

const PALETTE = ["#C8773A", "#3A6FB5", "#2F7D4F", "#A8505C", "#8F7448", "#5B7AA6"] as const;

export function brandName(brands: readonly Brand[], slug: string, language: string): string {
  const brand = brands.find((each) => each.slug === slug);
  if (!brand) return slug;
  const names = typeof brand.nameI18n === "string" ? parseJson(brand.nameI18n) : brand.nameI18n;
  const translated = lookupTranslation(asFields(names) as LocalizedText, language)?.trim();
  return translated || (language.startsWith("ka") && brand.nameKa) || brand.name;
}

export function brandColor(brands: readonly Brand[], slug: string): string {
  const position = brands.findIndex((each) => each.slug === slug);
  return brands[position]?.color ?? PALETTE[position % PALETTE.length] ?? PALETTE[0];
}

export function brandMarkUrl(brand: Brand, mark: BrandMark): string | undefined {
  return brand.logos?.[mark] ?? (mark === "wordmark" ? brand.logoUrl : undefined);
}
