// The parts of an item that an export or an import may leave behind. Names and prices always travel.

import { mapItems } from "@/domain/catalog/document";
import type { CatalogBrand, CatalogItem } from "@/domain/catalog/types";

const KEYS_OF_GROUP = {
  descriptions: ["description"],
  photos: ["imageUrl"],
  extras: ["modifications"],
  identity: ["itemCode", "barcodes"],
  dietary: ["allergens", "tags", "spiceLevel", "minimumAge"],
  routing: ["prepArea"],
  tax: ["taxRate"],
  stock: ["inStock"],
  components: ["stockComponents"],
  logistics: ["netWeightGrams", "grossWeightGrams", "volumeMl"],
  cost: ["costMinor"],
} satisfies Record<string, (keyof CatalogItem)[]>;

export type TransferField = keyof typeof KEYS_OF_GROUP;

export const TRANSFER_FIELDS = Object.keys(KEYS_OF_GROUP) as TransferField[];

function stripItem(item: CatalogItem, dropped: TransferField[]): CatalogItem {
  const stripped = { ...item };
  for (const key of dropped.flatMap((field) => KEYS_OF_GROUP[field])) delete stripped[key];
  if (dropped.includes("components")) {
    stripped.modifications &&= stripped.modifications.map((group) => ({
      ...group,
      options: group.options.map((option) => ({ ...option, stockComponents: undefined })),
    }));
  }
  return stripped;
}

export function keepingFields(brands: CatalogBrand[], kept: readonly TransferField[]): CatalogBrand[] {
  const dropped = TRANSFER_FIELDS.filter((field) => !kept.includes(field));
  return mapItems({ version: "", brands }, (item) => stripItem(item, dropped)).brands;
}
