// What the tests of the catalog page look at.

import type { Page } from "@playwright/test";
import type { CatalogDocument, CatalogItem, CatalogSection } from "@/domain/catalog/types";
import type { Host } from "./host.ts";

export const treeOf = (page: Page) => page.getByRole("navigation", { name: "Catalog tree" });
export const paneOf = (page: Page) => page.getByRole("region", { name: "Selection" });

export async function openTool(page: Page, name: string): Promise<void> {
  await page.getByRole("button", { name: "Tools" }).click();
  await page.getByRole("menuitem", { name }).click();
}

export async function pressTwice(page: Page, name: string): Promise<void> {
  await page.getByRole("button", { name, exact: true }).click();
  await page.getByRole("button", { name: "Press again" }).click();
}

export function chooseFile(page: Page, name: string, content: string | Buffer, mimeType = "text/plain") {
  return page
    .locator("input[type=file]")
    .last()
    .setInputFiles({ name, mimeType, buffer: Buffer.from(content) });
}

/** What the tills sell of a brand. */
export async function publishedSections(host: Host, slug = "house"): Promise<CatalogSection[]> {
  const document: CatalogDocument = JSON.parse(await host.invoke("get_catalog", { brand: slug }));
  return document?.brands.find(({ brand }) => brand === slug)?.sections ?? [];
}

export async function publishedItem(
  host: Host,
  name: string,
  brand?: string,
): Promise<CatalogItem | undefined> {
  const itemsOf = ({ items, sections = [] }: CatalogSection): CatalogItem[] => [
    ...items,
    ...sections.flatMap(itemsOf),
  ];
  const items = (await publishedSections(host, brand)).flatMap(itemsOf);
  return items.find((item) => Object.values(item.name).includes(name));
}

/** A spreadsheet of a large shop, in twenty aisles. */
export function largeSpreadsheet(items: number): string {
  const row = (number: number) =>
    `Aisle ${number % 20},Article ${number},${1 + (number % 90)}.50,SKU-${number},B${number}`;
  return [
    "category,name,price,sku,barcode",
    ...Array.from({ length: items }, (_, number) => row(number)),
  ].join("\n");
}
