import type { Page } from "@playwright/test";
import { openTool, paneOf, pressTwice, publishedItem, publishedSections, treeOf } from "./support/catalog.ts";
import { choose, press } from "./support/controls.ts";
import { DEMO_MENU, expect, shots, signIn, test } from "./support/index.ts";

const PAGE = "/settings/catalog";
const itemPage = (id: string) => `${PAGE}?brand=house&item=${id}`;

const box = (page: Page, name: string) => page.getByRole("textbox", { name, exact: true });
const openTab = (page: Page, name: string) => page.getByRole("tab", { name, exact: true }).click();

test("a menu entered from nothing can be sold", async ({ page, venue }) => {
  await venue.configure({ "catalog.local": { version: "1", brands: [] } });
  await signIn(page, venue, "owner", PAGE);
  await shots(page, "catalog-empty");
  await press(page, "Add the first category");
  await box(page, "Category name").fill("Soups");
  await expect(treeOf(page)).toContainText("Soups");
  await treeOf(page).getByRole("button", { name: "Item", exact: true }).click();

  await expect(paneOf(page)).toContainText("Needs a name and a price.");
  await box(page, "Name").fill(" Ramen ");
  await press(page, "Soy");
  await press(page, "Next");
  await box(page, "Price").fill("12.505");
  await expect(box(page, "Price")).toHaveAccessibleDescription("Enter a price like 12.50");
  await expect(page.getByRole("button", { name: "Save item" })).toBeDisabled();
  await box(page, "Price").fill("12,5");
  await choose(page, "Tax rate", "Standard — 23%");

  await press(page, "Next");
  await press(page, "Add extras group");
  for (const name of ["Egg", "Pork"]) {
    await press(page, "Add option");
    await box(page, "Option").last().fill(name);
    await box(page, "Price change").last().fill("1.5");
    await page.getByRole("checkbox", { name: `Comes with ${name}` }).click();
  }
  await page.getByRole("radio", { name: "Choose one" }).click();
  await shots(page, "catalog-options");

  await press(page, "Next");
  await press(page, "Add a barcode");
  await box(page, "Barcode").fill("5901 2341 23450");
  await expect(paneOf(page)).toContainText(
    "5901234123450: the check digit does not match — it should end in 7",
  );
  await box(page, "Barcode").fill("5901234123457");
  await expect(paneOf(page)).toContainText("Poland");
  await shots(page, "catalog-details");
  await press(page, "Save item");
  await expect(paneOf(page).getByRole("heading", { name: "Ramen" })).toBeVisible();

  const ramen = await publishedItem(venue, "Ramen");
  expect(ramen).toMatchObject({
    priceMinor: 1250,
    allergens: ["soy"],
    taxRate: "standard",
    barcodes: [{ code: "5901234123457", kind: "gtin" }],
    modifications: [{ type: "choose-one", defaults: ["option"], options: [{ priceDeltaMinor: 150 }, {}] }],
  });
  expect((await publishedSections(venue))[0]?.title).toEqual({ "en-US": "Soups" });
  expect(await venue.invoke("resolve_catalog_barcode", { barcode: "5901234123457" })).toMatchObject({
    value: { catalog_item_id: ramen?.id },
  });

  await page.getByRole("searchbox", { name: "Search the catalog" }).fill("5901 2341");
  await expect(treeOf(page)).toContainText("matched a barcode");
});

test("unsaved edits are guarded, and outlive a save that fails", async ({ page, venue }) => {
  await signIn(page, venue, "owner", itemPage("espresso"));
  await shots(page, "catalog-basics");
  await box(page, "Name").fill("Bica");
  await treeOf(page).getByText("Americano").click();
  await press(page, "Stay");

  await page.route(
    "**/invoke/set_venue_config",
    (route) =>
      route.fulfill({ json: { status: "error", error: { kind: "internal", message: "the disk is full" } } }),
    { times: 1 },
  );
  await press(page, "Save item");
  await expect(page.getByText("the disk is full")).toBeVisible();
  await expect(treeOf(page)).not.toContainText("Bica");
  await expect(box(page, "Name")).toHaveValue("Bica");

  await page.getByRole("link", { name: "Order entry" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: /^Save/ }).click();
  await expect.poll(() => publishedItem(venue, "Bica")).toMatchObject({ id: "espresso" });
});

test("a price that is no amount is said beside it, in the screen's language, and is not saved", async ({
  page,
  venue,
}) => {
  await venue.configure({ locale: { uiLanguage: "de" } });
  await signIn(page, venue, "owner", itemPage("espresso"));
  await openTab(page, "Preise");
  await box(page, "Preis").fill("abc");
  await expect(box(page, "Preis")).toHaveAccessibleDescription("Einen Preis wie 12.50 eingeben");
  const save = page.getByRole("button", { name: "Artikel speichern" });
  await expect(save).toBeDisabled();
  await expect(save.locator("..")).toContainText("Einen Preis wie 12.50 eingeben");
  await expect(page.locator("[data-sonner-toast]")).toHaveCount(0);
  await expect(box(page, "Preis")).toHaveValue("abc");
  await shots(page, "catalog-price-no-amount");
  expect(await publishedItem(venue, "Espresso")).toMatchObject({ priceMinor: 180 });

  await box(page, "Preis").fill("1,9");
  await save.click();
  await expect.poll(() => publishedItem(venue, "Espresso")).toMatchObject({ priceMinor: 190 });
});

test("categories and items are added, moved and deleted in quick succession", async ({ page, venue }) => {
  const tea = (id: string) => ({ id, name: { en: id }, priceTetri: 200, allergens: ["Nuts"] });
  const green = { id: "green", title: { en: "Green" }, items: [tea("Sencha"), tea("Matcha")] };
  const sections = [{ id: "tea", title: { en: "Tea" }, sections: [green] }];
  await venue.configure({ "catalog.local": { version: "1", brands: [{ brand: "house", sections }] } });
  await signIn(page, venue, "owner", itemPage("Sencha"));
  await expect(page.getByRole("button", { name: "Nuts", exact: true, pressed: true })).toBeVisible();
  await pressTwice(page, "Delete");
  await treeOf(page).getByRole("button", { name: "Category", exact: true }).click();
  await treeOf(page).getByRole("button", { name: "Category", exact: true }).click();
  await press(page, "Move category up");
  await press(page, "Move category up");
  await treeOf(page).getByText("Matcha").click();
  await press(page, "In category");
  await page.getByRole("menuitemradio", { name: "Tea" }).click();

  await expect
    .poll(() => publishedSections(venue))
    .toMatchObject([
      { id: "section-2" },
      { id: "tea", items: [{ id: "Matcha", priceMinor: 200 }], sections: [{ items: [] }] },
      { id: "section" },
    ]);
  expect(await venue.setting("catalog.local")).not.toContain("priceTetri");
});

test("an item named as another of its brand is warned of, and can still be saved", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", PAGE);
  await treeOf(page).getByText("Breakfast", { exact: true }).click();
  await treeOf(page).getByRole("button", { name: "Item", exact: true }).click();
  await box(page, "Name").fill(" latte");
  await expect(paneOf(page)).toContainText("already has “Latte”, under Coffee.");
  await shots(page, "catalog-namesake");
  await box(page, "Name").fill("Iced latte");
  await expect(paneOf(page)).not.toContainText("already has");
  await box(page, "Name").fill("Latte");
  await press(page, "Next");
  await box(page, "Price").fill("4");
  await press(page, "Save item");
  await expect(paneOf(page).getByRole("heading", { name: "Latte" })).toBeVisible();
  const latteCount = async () =>
    (await publishedSections(venue))
      .flatMap(({ items }) => items)
      .filter(({ name }) => Object.values(name).includes("Latte")).length;
  await expect.poll(latteCount).toBe(2);
});

test("a shared group reaches the tills, and cannot be removed while it is used", async ({ page, venue }) => {
  await signIn(page, venue, "owner", itemPage("espresso"));
  await openTab(page, "Options");
  await press(page, "Manage shared groups…");
  await press(page, "Add extras group");
  await box(page, "Group name").fill("Cup size");
  await press(page, "Save");
  await expect(page.getByText("Shared option groups/extras: the extras group has no options")).toBeVisible();
  await press(page, "Add option");
  await box(page, "Option").fill("Tall");
  await press(page, "Save");
  await page.getByRole("checkbox", { name: "Cup size · 1 option" }).click();
  await press(page, "Save item");
  await expect
    .poll(() => publishedItem(venue, "Espresso"))
    .toMatchObject({ modifications: [{ slug: "cup-size" }] });

  await openTool(page, "Option groups…");
  await press(page, "Remove group");
  await expect(
    page.getByText("“Cup size” is still used by 1 product — untick it there first."),
  ).toBeVisible();
  await shots(page, "catalog-shared");
});

test("list prices, stock components and the cost that follows from them", async ({ page, venue }) => {
  const lists = [
    { id: "app", name: "App", adjustBp: 1500 },
    { id: "staff", name: "Staff", prices: { espresso: 100 } },
    { id: "tokyo", name: "Tokyo", currency: "JPY" },
  ];
  await venue.configure({
    "inventory.enabled": true,
    "costing.enabled": true,
    "catalog.priceLists": { lists },
  });
  await venue.submit("inventory.track", { name: "Beans", unit: "kg" });
  await venue.submit("inventory.track", { brand: "house", catalogItemId: "espresso" });
  const units = await venue.invoke<{ id: string }[]>("inventory_stock");
  const lines = units.map(({ id }) => ({ stockUnitId: id, qtyMilli: 5000, unitCostMinor: 2000, lot: "L7" }));
  await venue.submit("inventory.receive", { lines, reference: "DN-1" });

  await signIn(page, venue, "owner", itemPage("espresso"));
  await openTab(page, "Stock");
  await expect(paneOf(page)).toContainText("Received — DN-1");
  await shots(page, "catalog-stock");
  await press(page, "Add a stock unit…");
  await page.getByRole("option", { name: "Beans custom unit · kg" }).click();
  await box(page, "Beans per sale").fill("0,018");

  await openTab(page, "Pricing");
  await expect(paneOf(page)).toContainText("No row — this list resolves it to €2.07.");
  await expect(paneOf(page)).toContainText("€1.23 · 77.4%");
  await shots(page, "catalog-pricing");
  await press(page, "Use");
  await box(page, "Staff").fill("");
  await box(page, "Tokyo").fill("300");
  await press(page, "Save item");

  await expect
    .poll(async () => JSON.parse((await venue.setting("catalog.priceLists")) ?? "").lists)
    .toEqual([lists[0], { id: "staff", name: "Staff" }, { ...lists[2], prices: { espresso: 300 } }]);
  expect(await publishedItem(venue, "Espresso")).toMatchObject({
    costMinor: 36,
    stockComponents: [{ perMilli: 18 }],
  });
});

test("each brand has a shape of its own, and takes its catalog with it", async ({ page, venue }) => {
  await signIn(page, venue, "owner", PAGE);
  await press(page, "Brand");
  await box(page, "Name").fill("Corner shop");
  await page.keyboard.press("Enter");
  await openTab(page, "Brand");
  await page.getByRole("radio", { name: "Shop" }).click();
  await page.getByRole("checkbox", { name: "jin" }).click();
  await box(page, "Name").fill("Kiosk");
  await treeOf(page)
    .getByRole("button", { name: /^Café Aurora/ })
    .click();
  await expect(treeOf(page)).toContainText("Kiosk");
  expect(JSON.parse((await venue.setting("catalog.itemNoun")) ?? "")).toEqual({ "corner-shop": "product" });
  expect(await venue.setting("catalog.measures")).toContain('"g","jin","l"');

  await treeOf(page).getByText("Kiosk").click();
  await page.getByRole("button", { name: "Category", exact: true }).last().click();
  await expect.poll(() => venue.setting("catalog.local")).toContain('"brand":"corner-shop","sections":[{');
  await treeOf(page).getByText("Kiosk").click();
  await openTab(page, "Brand");
  await shots(page, "catalog-brand");
  await pressTwice(page, "Delete brand");
  await expect(treeOf(page)).not.toContainText("Kiosk");
  // The tree follows the brands at once; the publish comes after.
  await expect
    .poll(() => venue.invoke<string>("get_catalog", { brand: "house" }))
    .not.toContain("corner-shop");
  expect(await publishedSections(venue)).toHaveLength(DEMO_MENU.brands[0]?.sections.length ?? -1);
  expect(await venue.setting("catalog.local")).not.toContain("corner-shop");
});

test("packaging is marked in the editor and listed with what carries it", async ({ page, venue }) => {
  await venue.configure({ "packaging.enabled": true });
  await signIn(page, venue, "owner", itemPage("espresso"));
  await openTab(page, "Details");
  await choose(page, "This product is", "A cup");
  await press(page, "Save item");
  await treeOf(page).getByText("Americano").click();
  await openTab(page, "Details");
  await page.getByRole("checkbox", { name: "Espresso · €1.80" }).click();
  await box(page, "How many").fill("2");
  await openTab(page, "Tags");
  await press(page, "Vegan");
  await box(page, "Other tags, comma separated").fill("long, , black");
  await press(page, "Save item");
  await expect
    .poll(() => publishedItem(venue, "Americano"))
    .toMatchObject({
      packagingItems: [{ itemId: "espresso", qty: 2 }],
      tags: ["vegan", "long", "black"],
    });
  await shots(page, "catalog-tags");

  await signIn(page, venue, "owner", "/settings/packaging");
  await expect(page.getByRole("row", { name: "Espresso Cup €1.80 1" })).toBeVisible();
  await shots(page, "packaging");
});

test("a back office's catalog can be looked at and not changed", async ({ page, venue }) => {
  await venue.store("sync_adapter", "orvo");
  await venue.configure({ "catalog.local": { version: "1", brands: [] } });
  await signIn(page, venue, "owner", itemPage("espresso"));
  await expect(box(page, "Name")).toHaveValue("Espresso");
  await expect(box(page, "Name")).toBeDisabled();
  await expect(page.getByRole("button", { name: /^(Save item|Delete|Category|Brand|Item)$/ })).toHaveCount(0);
  await treeOf(page).getByText("Coffee", { exact: true }).click();
  await shots(page, "catalog-managed");
  await page.getByRole("tab", { name: "Category" }).click();
  await expect(box(page, "Category name")).toBeDisabled();
  await treeOf(page).getByText("Café Aurora", { exact: true }).click();
  await page.getByRole("tab", { name: "Brand" }).click();
  await expect(box(page, "Name")).toBeDisabled();
  await press(page, "Tools");
  await expect(page.getByRole("menu")).toContainText("importing is available only on a standalone venue");
});
