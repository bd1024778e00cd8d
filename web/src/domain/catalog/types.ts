// The catalog document, as the editor writes it and a back office serves it.

import type { LocalizedText } from "../localized";
import type { WeeklyRange } from "../venue/opening-hours";

export interface CatalogDocument {
  /** Changes with every write; it is the document's entity tag. */
  version: string;
  brands: CatalogBrand[];
  /** Groups that several items share. Only the venue's own document has them; publishing expands them. */
  optionGroups?: ExtrasGroup[];
}

export interface CatalogBrand {
  /** The brand's slug. */
  brand: string;
  /** Only in export files. */
  name?: string;
  sections: CatalogSection[];
}

export interface CatalogSection {
  id: string;
  title: LocalizedText;
  items: CatalogItem[];
  sections?: CatalogSection[];
}

export interface CatalogItem {
  id: string;
  name: LocalizedText;
  description?: LocalizedText;
  /** VAT included, for `priceBasis` units of `soldBy`. */
  priceMinor: number;
  costMinor?: number;
  imageUrl?: string;
  /** In stock unless false. */
  inStock?: boolean;
  /** On sale unless false. */
  active?: boolean;
  allergens?: string[];
  spiceLevel?: number;
  tags?: string[];
  promotionPercent?: number;
  noDiscounts?: boolean;
  prepArea?: string;
  minimumAge?: number;
  /** Without any it is sold whenever the venue is open. */
  sellingHours?: WeeklyRange[];
  itemCode?: string;
  barcodes?: Barcode[];
  netWeightGrams?: number;
  grossWeightGrams?: number;
  volumeMl?: number;
  /** A unit of measure; absent for an item sold by the piece. */
  soldBy?: string;
  priceBasis?: number;
  /** The id of a tax rate; absent for the venue's default. */
  taxRate?: string;
  packagingClass?: "container" | "cup" | "deposit";
  packagingItems?: PackagingRef[];
  modifications?: ExtrasGroup[];
  /** Slugs of the shared groups that it offers before its own. */
  optionGroupRefs?: string[];
  stockComponents?: StockComponentSpec[];
}

export type Barcode = string | { code: string; kind?: "gtin" | "internal" | "other" };

export interface PackagingRef {
  itemId: string;
  qty?: number;
}

export interface ExtrasGroup {
  slug: string;
  label: LocalizedText;
  type: "choose-any" | "choose-one";
  required?: boolean;
  /** Slugs of the options that the item comes with. */
  defaults?: string[];
  options: ExtrasOption[];
}

export interface ExtrasOption {
  slug: string;
  label: LocalizedText;
  priceDeltaMinor?: number;
  stockComponents?: StockComponentSpec[];
}

export interface StockComponentSpec {
  /** A stock unit's id. */
  unit: string;
  /** Thousandths of the unit that one sale moves. */
  perMilli: number;
}
