// Example files that show someone what an import may hold.

import type { CatalogItem } from "@/domain/catalog/types";
import { plainAmount } from "@/domain/money-format";
import { FILE_FORMAT, fileText } from "./catalog-file";
import { csvText } from "./csv-grid";
import { CSV_TARGETS, type CsvTarget } from "./csv-mapping";

const minorOf = (amount: number, digits: number) => Math.floor(amount * 10 ** digits);

function csvTemplate(brand: string, digits: number): string {
  const price = (amount: number) => plainAmount(minorOf(amount, digits), digits);
  const place = { brand, category: "Example category" };
  const rows: Partial<Record<CsvTarget, string>>[] = [
    {
      ...place,
      name: "Example product",
      description: "What the guest reads",
      price: price(9.5),
      item_code: "EX-001",
      barcodes: "5901234123457",
      allergens: "nuts",
      tags: "signature",
      prep_area: "kitchen",
      in_stock: "yes",
      active: "yes",
    },
    {
      ...place,
      subcategory: "Example subcategory",
      name: "Second product",
      price: price(12),
      item_code: "EX-002",
      minimum_age: "18",
      prep_area: "bar",
      tax_rate: "reduced",
      volume_ml: "330",
    },
    { ...place, id: "keep-this-id", name: "Third product", price: price(4.25), in_stock: "no" },
  ];
  const header = CSV_TARGETS.filter((target) => target !== "price_minor");
  return csvText([header, ...rows.map((row) => header.map((target) => row[target] ?? ""))]);
}

function jsonTemplate(brand: string, digits: number): string {
  const first: CatalogItem = {
    id: "keep-this-id",
    name: { en: "Example product" },
    description: { en: "What the guest reads" },
    priceMinor: minorOf(9.5, digits),
    itemCode: "EX-001",
    barcodes: [{ code: "5901234123457", kind: "gtin" }],
    allergens: ["nuts"],
    prepArea: "kitchen",
  };
  const options = [
    { slug: "small", label: { en: "Small" } },
    { slug: "large", label: { en: "Large" }, priceDeltaMinor: minorOf(2, digits) },
  ];
  const second: CatalogItem = {
    id: "second-product",
    name: { en: "Second product" },
    priceMinor: minorOf(12, digits),
    minimumAge: 18,
    volumeMl: 330,
    taxRate: "reduced",
    modifications: [
      {
        slug: "size",
        label: { en: "Size" },
        type: "choose-one",
        required: true,
        defaults: ["small"],
        options,
      },
    ],
  };
  const subcategory = { id: "example-subcategory", title: { en: "Example subcategory" }, items: [second] };
  const category = {
    id: "example-category",
    title: { en: "Example category" },
    items: [first],
    sections: [subcategory],
  };
  return fileText({
    ...FILE_FORMAT,
    exportedAt: new Date(0).toISOString(),
    brands: [{ brand, name: "House", sections: [category] }],
  });
}

/** By file extension. */
export const TEMPLATES = { csv: csvTemplate, json: jsonTemplate };
