// The rows of a spreadsheet as the brands of a catalog.

import type { CatalogBrand, CatalogItem, CatalogSection } from "@/domain/catalog/types";
import { setTranslation } from "@/domain/localized";
import { freeSlug } from "@/domain/slugs";
import {
  type CsvReason,
  decimalPrice,
  listOfWords,
  type Reading,
  webAddress,
  wholeNumber,
  yesOrNo,
} from "./csv-cells";
import type { CsvGrid } from "./csv-grid";
import type { CsvMapping, CsvTarget } from "./csv-mapping";

const MAX_QUOTED_LENGTH = 40;

export interface CsvRowProblem {
  /** Counted from the header as 1, without the blank rows. */
  line: number;
  column: string;
  code: CsvReason;
  value: string;
}

/** A warning is about a number of rows, or about the values that it lists. */
export interface CsvWarning {
  code: string;
  count: number;
  values?: string[];
}

export interface ImportingVenue {
  digits: number;
  /** The venue's only brand. */
  defaultBrand: string | undefined;
  taxRateIds: string[];
  prepAreas: string[];
}

export type CsvConversion =
  { problems: CsvRowProblem[] } | { brands: CatalogBrand[]; warnings: CsvWarning[] };

/** One row's cells by target, and what was found wrong with them. */
class Row {
  readonly problems: CsvRowProblem[] = [];

  constructor(
    private readonly line: number,
    private readonly cells: string[],
    private readonly headers: string[],
    private readonly mapping: CsvMapping,
  ) {}

  text(target: CsvTarget): string {
    return this.cells[this.mapping.indexOf(target)]?.trim() ?? "";
  }

  refuse(target: CsvTarget, code: CsvReason): undefined {
    const column = this.headers[this.mapping.indexOf(target)] ?? target;
    this.problems.push({
      line: this.line,
      column,
      code,
      value: this.text(target).slice(0, MAX_QUOTED_LENGTH),
    });
  }

  read<T>(target: CsvTarget, reader: (cell: string) => Reading<T>): T | undefined {
    const reading = reader(this.text(target));
    return "value" in reading ? reading.value : this.refuse(target, reading.refused);
  }

  /** An empty cell says nothing. */
  readIfGiven<T>(target: CsvTarget, reader: (cell: string) => Reading<T>): T | undefined {
    return this.text(target) ? this.read(target, reader) : undefined;
  }

  priceMinor(digits: number): number | undefined {
    return this.mapping.includes("price_minor")
      ? this.read("price_minor", wholeNumber)
      : this.read("price", (cell) => decimalPrice(cell, digits));
  }
}

const inBothLanguages = (english: string, georgian: string) =>
  setTranslation(setTranslation({}, "en", english), "ka", georgian);

function readItem(row: Row, id: string, priceMinor: number): CatalogItem {
  const [description, descriptionKa] = [row.text("description"), row.text("description_ka")];
  return {
    id,
    name: inBothLanguages(row.text("name"), row.text("name_ka")),
    priceMinor,
    description: description || descriptionKa ? inBothLanguages(description, descriptionKa) : undefined,
    itemCode: row.text("item_code") || undefined,
    barcodes: row.readIfGiven("barcodes", listOfWords),
    allergens: row.readIfGiven("allergens", listOfWords),
    tags: row.readIfGiven("tags", listOfWords),
    spiceLevel: row.readIfGiven("spice_level", wholeNumber),
    minimumAge: row.readIfGiven("minimum_age", wholeNumber),
    netWeightGrams: row.readIfGiven("net_weight_grams", wholeNumber),
    grossWeightGrams: row.readIfGiven("gross_weight_grams", wholeNumber),
    volumeMl: row.readIfGiven("volume_ml", wholeNumber),
    inStock: row.readIfGiven("in_stock", yesOrNo),
    active: row.readIfGiven("active", yesOrNo),
    prepArea: row.text("prep_area") || undefined,
    taxRate: row.text("tax_rate") || undefined,
    imageUrl: row.readIfGiven("image_url", webAddress),
  };
}

/** One brand's tree, growing row by row. */
class BrandTree {
  readonly sections: CatalogSection[] = [];
  readonly itemIds = new Set<string>();
  private readonly sectionIds = new Set<string>();

  add(item: CatalogItem, category: string, subcategory: string) {
    let section = this.sectionAmong(this.sections, category);
    if (subcategory) {
      section.sections ??= [];
      section = this.sectionAmong(section.sections, subcategory);
    }
    section.items.push(item);
    this.itemIds.add(item.id);
  }

  private sectionAmong(siblings: CatalogSection[], title: string): CatalogSection {
    const known = siblings.find((section) => section.title.en?.toLowerCase() === title.toLowerCase());
    if (known) return known;
    const section = { id: freeSlug(title, "section", this.sectionIds), title: { en: title }, items: [] };
    this.sectionIds.add(section.id);
    siblings.push(section);
    return section;
  }
}

function addRow(row: Row, trees: Map<string, BrandTree>, venue: ImportingVenue): CatalogItem | undefined {
  const brand = row.text("brand") || venue.defaultBrand;
  if (!brand) return row.refuse("brand", "brand-required");
  if (!row.text("category")) return row.refuse("category", "required");
  if (!row.text("name")) return row.refuse("name", "required");

  const priceMinor = row.priceMinor(venue.digits) ?? 0;
  const tree = trees.get(brand) ?? new BrandTree();
  trees.set(brand, tree);
  if (tree.itemIds.has(row.text("id"))) return row.refuse("id", "duplicate");

  const item = readItem(row, row.text("id") || freeSlug(row.text("name"), "item", tree.itemIds), priceMinor);
  tree.add(item, row.text("category"), row.text("subcategory"));
  return item;
}

function warningsOf(
  grid: CsvGrid,
  mapping: CsvMapping,
  rows: Row[],
  items: CatalogItem[],
  venue: ImportingVenue,
) {
  const counting = (code: string, count: number): CsvWarning => ({ code, count });
  const listing = (code: string, values: string[]): CsvWarning => ({ code, count: values.length, values });
  const unknown = (target: CsvTarget, known: string[]) =>
    [...new Set(rows.map((row) => row.text(target)))].filter((value) => value && !known.includes(value));
  const names = rows.map(
    (row) => `${row.text("brand") || venue.defaultBrand}\n${row.text("name").toLowerCase()}`,
  );

  return [
    listing(
      "ignored-columns",
      grid.headers.filter((_, column) => !mapping[column]),
    ),
    counting("minted-ids", rows.filter((row) => !row.text("id")).length),
    counting("ragged-rows", grid.rows.filter((cells) => cells.length !== grid.headers.length).length),
    counting("zero-priced", items.filter((item) => item.priceMinor === 0).length),
    counting("duplicate-names", names.length - new Set(names).size),
    listing("unknown-tax-rates", unknown("tax_rate", venue.taxRateIds)),
    listing("unknown-prep-areas", unknown("prep_area", venue.prepAreas)),
    listing("no-brand-column", venue.defaultBrand && !mapping.includes("brand") ? [venue.defaultBrand] : []),
  ].filter(({ count }) => count > 0);
}

/** All of the rows or, when any cannot be read, none. */
export function convertRows(grid: CsvGrid, mapping: CsvMapping, venue: ImportingVenue): CsvConversion {
  const rows = grid.rows.map((cells, index) => new Row(index + 2, cells, grid.headers, mapping));
  const trees = new Map<string, BrandTree>();
  const items = rows.flatMap((row) => addRow(row, trees, venue) ?? []);

  const problems = rows.flatMap((row) => row.problems);
  if (problems.length > 0) return { problems };
  return {
    brands: [...trees].map(([brand, { sections }]) => ({ brand, sections })),
    warnings: warningsOf(grid, mapping, rows, items, venue),
  };
}
