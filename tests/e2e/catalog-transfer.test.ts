import { readFileSync, rmSync } from "node:fs";
import {
  chooseFile,
  largeSpreadsheet,
  openTool,
  paneOf,
  pressTwice,
  publishedItem,
  publishedSections,
  treeOf,
} from "./support/catalog.ts";
import { seedDemoVenue } from "./support/demo-venue.ts";
import { DEMO_IDENTITY, expect, shots, signIn, test } from "./support/index.ts";

const IMPORT_PAGE = "/settings/catalog?import";
const REPLACE = "Import — replaces 1 brand's catalog";

test("a spreadsheet with bad rows is reported row by row and loses nothing", async ({ page, venue }) => {
  const before = await venue.setting("catalog.local");
  const header = "Group;Id;Product;Selling at;Available;Supplier\n";
  await signIn(page, venue, "owner", IMPORT_PAGE);
  const dialog = page.getByRole("dialog");
  await shots(page, "import-pick");

  async function read(rows: string) {
    await chooseFile(page, "menu.csv", header + rows);
    await expect(dialog).toContainText("No column has been mapped to a price.");
    await dialog.getByRole("combobox", { name: "Selling at" }).click();
    await page.getByRole("option", { name: "Price", exact: true }).click();
    await dialog.getByRole("button", { name: "Continue" }).click();
  }

  await read("Wine;red;Red;4,5;yes;\nWine;;Port;1.250,00;maybe;\nWine;red;Rosé;4;;\n;;Beer;3;;");
  await expect(dialog.getByRole("alert")).toContainText("3 rows cannot be read");
  await expect(dialog.getByRole("alert").getByRole("listitem")).toHaveText([
    /^Line 3, column Selling at: this has two separators.* \(“1.250,00”\)$/,
    "Line 3, column Available: this has to be yes or no (“maybe”)",
    "Line 4, column Id: another row already uses this id (“red”)",
    "Line 5, column Group: every product needs this (“”)",
  ]);
  await shots(page, "import-refused");
  expect(await venue.setting("catalog.local")).toBe(before);
  expect(await publishedItem(venue, "Espresso")).toBeDefined();

  await read("Wine;red;Red;4,5;yes;\nWine;;Port;1250,00;no;\nWine;;Rosé;4;;\nBeer;;Beer;3;;");
  await expect(dialog).toContainText("2 categories · 4 items");
  await expect(dialog).toContainText("This column is not imported: Supplier.");
  await shots(page, "import-preview");
  await pressTwice(page, REPLACE);
  await expect(paneOf(page)).toContainText("Categories: 2 · Items: 4");
  await expect(dialog).toBeHidden();
  expect(await publishedItem(venue, "Port")).toMatchObject({
    id: "port",
    priceMinor: 125000,
    inStock: false,
  });
});

test("a file that breaks the catalog's rules leaves not even its brand behind", async ({ page, venue }) => {
  await signIn(page, venue, "owner", IMPORT_PAGE);
  await chooseFile(page, "menu.json", "{");
  await expect(page.getByRole("alert")).toContainText("This file could not be read as a catalog export.");

  await chooseFile(page, "menu.csv", "brand,category,name,price,sku\nBar,Beer,Lager,3,x\nBar,Beer,Stout,4,X");
  await page.getByRole("button", { name: "Continue" }).click();
  await pressTwice(page, "Import 1 brand");
  await expect(page.getByRole("alert")).toContainText('the SKU "x" is on 2 items (Bar/lager, Bar/stout)');
  expect(await venue.setting("brands")).not.toContain("Bar");
});

test("an export with shared groups is imported at a venue that has none", async ({
  page,
  venue,
  startHost,
}) => {
  const sugar = {
    slug: "sugar",
    label: { en: "Sugar" },
    type: "choose-any",
    options: [{ slug: "one", label: { en: "One" } }],
  };
  const items = [
    { id: "mint", name: { en: "Mint" }, priceMinor: 300, costMinor: 40, optionGroupRefs: ["sugar"] },
  ];
  const brands = [{ brand: "old", sections: [{ id: "tea", title: { en: "Tea" }, items }] }];
  await venue.configure({
    "venue.local": { ...DEMO_IDENTITY, brands: [{ slug: "old", name: "Tea room" }] },
    "catalog.local": { version: "1", brands, optionGroups: [sugar] },
  });
  await signIn(page, venue, "owner", "/settings/catalog");
  await openTool(page, "Export…");
  await page.getByRole("checkbox", { name: "Costs" }).click();
  const written = page.waitForResponse("**/invoke/downloads_write");
  await page.getByRole("button", { name: "Export", exact: true }).click();
  const path: string = (await (await written).json()).data;
  const exported = readFileSync(path);
  rmSync(path);
  expect(path).toMatch(/tessaron-catalog-old-\d{14}\.json$/);

  const other = await seedDemoVenue(await startHost());
  await signIn(page, other, "owner", IMPORT_PAGE);
  await chooseFile(page, "export.json", exported);
  await expect(page.getByRole("dialog")).toContainText("New brand");
  await pressTwice(page, "Import 1 brand");
  await expect(page.getByText("The catalog was imported and is live at the terminals")).toBeVisible();
  expect(await publishedItem(other, "Mint", "tea-room")).toEqual({
    id: "mint",
    name: { en: "Mint" },
    priceMinor: 300,
    modifications: [sugar],
  });
  expect(await publishedItem(other, "Espresso")).toBeDefined();
});

test("of 5,000 items only those in view are drawn, and any of them can be edited", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", IMPORT_PAGE);
  await chooseFile(page, "shop.csv", largeSpreadsheet(5000));
  await page.getByRole("button", { name: "Continue" }).click();
  await pressTwice(page, REPLACE);
  await expect(page.getByRole("dialog")).toBeHidden({ timeout: 30_000 });
  await treeOf(page).getByText("Aisle 0").click();
  await expect(paneOf(page)).toContainText("250 items");
  expect(await page.getByText(/^Article \d+$/).count()).toBeLessThan(80);

  await page.getByRole("searchbox", { name: "Search the catalog" }).fill("sku-4999");
  await treeOf(page).getByText("Article 4999").click();
  await page.getByRole("textbox", { name: "Name" }).fill("The last");
  await page.getByRole("button", { name: "Save item" }).click();
  await expect(page.getByText("Saved — this is live at the terminals")).toBeVisible({ timeout: 30_000 });
  expect((await publishedSections(venue)).at(-1)?.items.at(-1)?.name).toEqual({ "en-US": "The last" });
});
