// Which column of a spreadsheet holds what.

import { t } from "@/i18n";

/** What a column can hold, and the other headings that are taken to mean it. */
const ALIASES = {
  brand: ["concept", "ბრენდი"],
  category: ["section", "group", "menu category", "კატეგორია"],
  subcategory: ["sub category", "child category"],
  id: ["item id", "product id", "external id", "uuid"],
  name: ["title", "item", "product", "item name", "product name", "დასახელება"],
  name_ka: ["name (ka)", "georgian name", "name georgian"],
  description: ["desc", "details", "აღწერა"],
  description_ka: ["description (ka)", "georgian description"],
  price: ["sell price", "retail price", "amount", "ფასი"],
  price_minor: ["price tetri", "tetri", "price cents", "cents", "minor units"],
  item_code: ["itemcode", "sku", "article", "article number", "supplier code", "code"],
  barcodes: ["barcode", "gtin", "ean", "upc"],
  allergens: ["allergen"],
  tags: ["tag", "labels"],
  spice_level: ["spice", "spiciness", "heat"],
  minimum_age: ["min age", "age limit", "age restriction"],
  prep_area: ["preparation area", "station", "kitchen", "printer"],
  tax_rate: ["tax", "vat", "vat rate", "tax id"],
  in_stock: ["instock", "available", "availability", "stock"],
  active: ["enabled", "sellable", "discontinued?"],
  image_url: ["image", "photo", "photo url", "picture"],
  net_weight_grams: ["net weight", "net weight (g)", "weight", "weight g"],
  gross_weight_grams: ["gross weight", "shipping weight"],
  volume_ml: ["volume", "volume (ml)", "contents"],
};

export type CsvTarget = keyof typeof ALIASES;

export const CSV_TARGETS = Object.keys(ALIASES) as CsvTarget[];

export const REQUIRED_TARGETS: readonly CsvTarget[] = ["category", "name"];

/** The target of each column; none for a column that is not imported. */
export type CsvMapping = (CsvTarget | undefined)[];

export const targetLabel = (target: CsvTarget) => t(`tessaron.catalog.csv_field_${target}`);

const normalise = (heading: string) =>
  heading
    .trim()
    .toLowerCase()
    .replace(/[_.\s-]+/g, " ");

/** A heading that is a target's own name comes before one that is only an alias of it. */
export function guessMapping(headers: readonly string[]): CsvMapping {
  const mapping: CsvMapping = headers.map(() => undefined);
  const assign = (means: (heading: string, target: CsvTarget) => boolean) => {
    for (const [column, heading] of headers.map(normalise).entries())
      mapping[column] ??= CSV_TARGETS.find((target) => !mapping.includes(target) && means(heading, target));
  };
  assign((heading, target) => heading === normalise(target));
  assign((heading, target) => ALIASES[target].includes(heading));
  return mapping;
}

export function mappingProblems(mapping: CsvMapping): string[] {
  const columnsOf = (target: CsvTarget) => mapping.filter((each) => each === target).length;
  const about = (problem: string) => (target: CsvTarget) =>
    t(`tessaron.catalog.csv_map_${problem}`, { field: targetLabel(target) });
  const [hasPrice, hasMinorPrice] = [mapping.includes("price"), mapping.includes("price_minor")];
  return [
    ...REQUIRED_TARGETS.filter((target) => columnsOf(target) === 0).map(about("missing_required")),
    ...(!hasPrice && !hasMinorPrice ? [t("tessaron.catalog.csv_map_missing_price")] : []),
    ...(hasPrice && hasMinorPrice ? [t("tessaron.catalog.csv_map_both_prices")] : []),
    ...CSV_TARGETS.filter((target) => columnsOf(target) > 1).map(about("duplicate_field")),
  ];
}
