// What a brand sells: the fields that its item editor offers, and the word for an item.

import { asChoice, asFields, parseJson } from "../documents";
import { change, defineSetting, getSetting, jsonSetting, saveSettings } from "../settings";
import { venue } from "../venue/settings";

export const CATALOG_FIELDS = [
  "allergens",
  "spice",
  "prepArea",
  "minimumAge",
  "sellingHours",
  "tags",
  "promotion",
  "itemCode",
  "barcodes",
  "weight",
  "volume",
] as const;

export const ITEM_NOUNS = ["dish", "product", "item"] as const;

export type CatalogField = (typeof CATALOG_FIELDS)[number];

export interface CatalogShape {
  fields: readonly CatalogField[];
  noun: (typeof ITEM_NOUNS)[number];
}

const EVERY_TRADE = ["minimumAge", "sellingHours", "tags", "promotion"] as const;

export const SHAPE_PRESETS = {
  restaurant: { fields: ["allergens", "spice", "prepArea", ...EVERY_TRADE], noun: "dish" },
  retail: { fields: ["itemCode", "barcodes", ...EVERY_TRADE], noun: "product" },
  both: { fields: CATALOG_FIELDS, noun: "item" },
} satisfies Record<string, CatalogShape>;

export type ShapePreset = keyof typeof SHAPE_PRESETS;

// Each holds one value for every brand, or an object of values by brand.
const storedFields = jsonSetting(
  "catalog.fields",
  (stored) => stored,
  "catalog.fields does not parse — showing every field",
);
const storedNouns = defineSetting<unknown>(
  "catalog.itemNoun",
  (text) => parseJson(text) ?? text,
  JSON.stringify,
);

const ofBrand = (stored: unknown, brand: string) => asFields(stored)[brand] ?? stored;

export function shapeOf(brand: string): CatalogShape {
  const fields = ofBrand(getSetting(storedFields), brand);
  return {
    fields: CATALOG_FIELDS.filter((field) => !Array.isArray(fields) || fields.includes(field)),
    noun: asChoice(ofBrand(getSetting(storedNouns), brand), ITEM_NOUNS) ?? "item",
  };
}

/** The other brands keep theirs. */
export function saveShape(brand: string, shape: CatalogShape): Promise<void> {
  const others = getSetting(venue.brands).map(({ slug }) => [slug, shapeOf(slug)] as const);
  const byBrand = (part: keyof CatalogShape) =>
    Object.fromEntries([...others, [brand, shape] as const].map(([slug, each]) => [slug, each[part]]));
  return saveSettings(change(storedFields, byBrand("fields")), change(storedNouns, byBrand("noun")));
}
