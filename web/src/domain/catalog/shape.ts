// What a brand sells: the fields that its item editor offers, and what it calls one of its items.

import { storedDocument } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { asChoice, asList, isFields } from "../json-readers";
import { defineSetting, documentSetting, entry, getSetting, saveSettings, useSetting } from "../settings";
import { venue } from "../venue/settings";
import type { CatalogItem } from "./types";

export const FIELD_GROUPS = {
  kitchen: ["spice", "prepArea"],
  compliance: ["allergens", "minimumAge", "sellingHours"],
  identity: ["itemCode", "barcodes", "weight", "volume"],
  merchandising: ["tags", "promotion"],
} as const;

export type CatalogField = (typeof FIELD_GROUPS)[keyof typeof FIELD_GROUPS][number];

const IS_USED: Record<CatalogField, (item: CatalogItem) => unknown> = {
  allergens: (item) => item.allergens?.length,
  spice: (item) => item.spiceLevel,
  prepArea: (item) => item.prepArea,
  minimumAge: (item) => item.minimumAge,
  sellingHours: (item) => item.sellingHours?.length,
  tags: (item) => item.tags?.length,
  promotion: (item) => item.promotionPercent || item.noDiscounts,
  itemCode: (item) => item.itemCode,
  barcodes: (item) => item.barcodes?.length,
  weight: (item) => item.netWeightGrams || item.grossWeightGrams,
  volume: (item) => item.volumeMl,
};

export const CATALOG_FIELDS = Object.keys(IS_USED) as CatalogField[];

export const ITEM_NOUNS = ["dish", "product", "item"] as const;

export type ItemNoun = (typeof ITEM_NOUNS)[number];

export interface CatalogShape {
  fields: readonly CatalogField[];
  noun: ItemNoun;
}

export const SHAPE_PRESETS = {
  restaurant: {
    fields: ["allergens", "spice", "prepArea", "minimumAge", "sellingHours", "tags", "promotion"],
    noun: "dish",
  },
  retail: {
    fields: ["itemCode", "barcodes", "minimumAge", "sellingHours", "tags", "promotion"],
    noun: "product",
  },
  both: { fields: CATALOG_FIELDS, noun: "item" },
} satisfies Record<string, CatalogShape>;

export type ShapePreset = keyof typeof SHAPE_PRESETS;

// Each holds one value for every brand, or an object with a value for each; nothing while it is unset.
const storedFields = documentSetting(
  venueSettings.catalogFields,
  (stored, isStored) => (isStored ? stored : undefined),
  "catalog.fields does not parse — showing every field",
);
/** An older venue stored the bare word, which stands for every brand. */
const storedNouns = defineSetting<unknown>(
  venueSettings.catalogItemNoun,
  (text) => storedDocument(venueSettings.catalogItemNoun, text) ?? text,
  JSON.stringify,
);

const valueOfBrand = (stored: unknown, brand: string) => (isFields(stored) ? stored[brand] : stored);

function shapeFrom(fieldsByBrand: unknown, nounsByBrand: unknown, brand: string): CatalogShape {
  const fields = valueOfBrand(fieldsByBrand, brand);
  return {
    fields: Array.isArray(fields)
      ? asList(fields).flatMap((name) => asChoice(name, CATALOG_FIELDS) ?? [])
      : CATALOG_FIELDS,
    noun: asChoice(valueOfBrand(nounsByBrand, brand), ITEM_NOUNS) ?? "item",
  };
}

export function readShape(brand: string): CatalogShape {
  return shapeFrom(getSetting(storedFields), getSetting(storedNouns), brand);
}

export function useShape(brand: string): CatalogShape {
  return shapeFrom(useSetting(storedFields), useSetting(storedNouns), brand);
}

/** A value that stood for every brand goes on standing for the others. */
function withBrandValue<Value>(stored: unknown, brand: string, value: Value): { [brand: string]: Value } {
  const others = isFields(stored)
    ? stored
    : Object.fromEntries(getSetting(venue.brands).map(({ slug }) => [slug, stored || undefined]));
  return { ...others, [brand]: value } as { [brand: string]: Value };
}

/** `saveShape("house", SHAPE_PRESETS.restaurant)`. The other brands keep theirs. */
export function saveShape(brand: string, { fields, noun }: CatalogShape): Promise<void> {
  return saveSettings(
    entry(venueSettings.catalogFields, withBrandValue(getSetting(storedFields), brand, [...fields])),
    entry(venueSettings.catalogItemNoun, withBrandValue(getSetting(storedNouns), brand, noun)),
  );
}

export function presetOf({ fields, noun }: CatalogShape): ShapePreset | undefined {
  return (Object.keys(SHAPE_PRESETS) as ShapePreset[]).find((name) => {
    const preset: CatalogShape = SHAPE_PRESETS[name];
    const agrees = (field: CatalogField) => preset.fields.includes(field) === fields.includes(field);
    return preset.noun === noun && CATALOG_FIELDS.every(agrees);
  });
}

/** The fields that any of the items has a value in. An editor shows these whether or not they are offered. */
export function fieldsInUse(items: readonly CatalogItem[]): CatalogField[] {
  return CATALOG_FIELDS.filter((field) => items.some(IS_USED[field]));
}
