import type { StockUnitView } from "@/native/bindings.gen";
import { choose, press } from "./support/controls.ts";
import { expect, shots, signIn, test } from "./support/index.ts";
import { ringUp } from "./support/sales.ts";

test("on a phone a shelf row says what its one figure is, or that nothing is counted yet", async ({
  page,
  venue,
}) => {
  await venue.configure({ "inventory.enabled": "true" });
  await venue.submit("inventory.track", { name: "Lemons", unit: "kg" });
  await venue.submit("inventory.track", { name: "Napkins" });
  const units = () => venue.invoke<StockUnitView[]>("inventory_stock");
  const lemons = (await units()).find(({ name }) => name === "Lemons");
  if (!lemons) throw new Error("Lemons are not tracked");
  await venue.submit("inventory.receive", { lines: [{ stockUnitId: lemons.id, qtyMilli: 3000 }] });

  await page.setViewportSize({ width: 390, height: 844 });
  await signIn(page, venue, "manager", "/inventory");
  await expect(page.getByRole("button", { name: /Lemons/u })).toContainText(/3 kg\s*Available/u);
  await expect(page.getByRole("button", { name: /Napkins/u })).toContainText("Not counted yet");
  await shots(page, "stock-shelf-phone");
});

test("on a phone a reorder suggestion wraps inside its row, clear of the figure beside it", async ({
  page,
  venue,
}) => {
  await venue.configure({ "inventory.enabled": "true", locale: { uiLanguage: "de" } });
  await venue.submit("inventory.track", { name: "Cola", unit: "pc" });
  const [cola] = await venue.invoke<StockUnitView[]>("inventory_stock");
  if (!cola) throw new Error("Cola is not tracked");
  await venue.submit("inventory.update_unit", {
    stockUnitId: cola.id,
    packMilli: 24000,
    reorderMilli: 10000,
    parMilli: 48000,
  });
  await venue.submit("inventory.receive", { lines: [{ stockUnitId: cola.id, qtyMilli: 6000 }] });

  await page.setViewportSize({ width: 390, height: 844 });
  await signIn(page, venue, "manager", "/inventory");
  const row = page.getByRole("button", { name: /Cola/u });
  const suggestion = row.locator('[data-slot="status-badge"]');
  await expect(suggestion).toContainText("24");
  const [rowBox, suggestionBox, figureBox] = await Promise.all(
    [row, suggestion, row.getByText("Verfügbar")].map((each) => each.boundingBox()),
  );
  if (!rowBox || !suggestionBox || !figureBox) throw new Error("the row is not drawn");
  expect(suggestionBox.x + suggestionBox.width).toBeLessThanOrEqual(figureBox.x);
  expect(await row.evaluate((button) => button.scrollWidth <= button.clientWidth)).toBe(true);
  await shots(page, "stock-shelf-phone-suggestion");
});

test("a product whose tracking stopped can be tracked again from Track something, and a live one cannot", async ({
  page,
  venue,
}) => {
  await venue.configure({ "inventory.enabled": "true" });
  await venue.submit("inventory.track", { brand: "house", catalogItemId: "sparkling-water" });
  await venue.submit("inventory.track", { brand: "house", catalogItemId: "tote-bag" });
  await venue.submit("inventory.untrack", { stockUnitId: "item:house:sparkling-water" });

  await signIn(page, venue, "manager", "/inventory");
  const dialog = page.getByRole("dialog");
  await press(page, "More");
  await page.getByRole("menuitem", { name: "Track something…" }).click();
  await choose(page, "Product", "Tote bag");
  await expect(dialog.getByText("already tracked")).toBeVisible();
  await expect(dialog.getByRole("button", { name: "Track" })).toBeDisabled();
  await choose(page, "Product", "Sparkling water");
  await expect(dialog.getByText("already tracked")).toHaveCount(0);
  await press(dialog, "Track");
  await expect(dialog).toBeHidden();
  await expect
    .poll(async () =>
      (await venue.invoke<StockUnitView[]>("inventory_stock")).find(
        ({ id }) => id === "item:house:sparkling-water",
      ),
    )
    .toMatchObject({ archivedAt: null });
  await expect(page.getByRole("button", { name: /^All/u })).toContainText("2");
});

test("Reserved by names the table that holds the stock as the floor calls it", async ({ page, venue }) => {
  const stored = await venue.invoke<string | null>("get_venue_config", { key: "tables" });
  const tables = JSON.parse(stored ?? "[]") as { id: string; zone: string }[];
  const zone = tables[0]?.zone ?? "hall";
  await venue.configure({
    "inventory.enabled": "true",
    tables: [...tables, { id: "t-20", name: "Window", zone, x: 20, y: 2, seats: 2, shape: "rect" }],
  });
  await venue.submit("inventory.track", { brand: "house", catalogItemId: "croissant" });
  await venue.submit("inventory.receive", {
    lines: [{ brand: "house", catalogItemId: "croissant", qtyMilli: 5000 }],
  });
  await ringUp(venue, { items: { croissant: 2 }, tableId: "t-20" });

  await signIn(page, venue, "manager", `/inventory/${encodeURIComponent("item:house:croissant")}`);
  const reserved = page.getByRole("region", { name: "Reserved by" });
  await expect(reserved).toContainText(/Window · \d\d:\d\d/u);
  await expect(reserved).not.toContainText("t-20");
});

test("a unit without a recipe shows the recipe's place only to those who may add one", async ({
  page,
  venue,
}) => {
  await venue.configure({ "inventory.enabled": "true", "inventory.recipes": "true" });
  await venue.submit("inventory.track", { name: "Flour", unit: "kg" });
  const flour = (await venue.invoke<StockUnitView[]>("inventory_stock")).find(({ name }) => name === "Flour");
  const path = `/inventory/${encodeURIComponent(flour?.id ?? "")}`;

  await signIn(page, venue, "manager", path);
  await expect(page.getByRole("region", { name: "Recipe" })).toContainText("Made here? Add a recipe…");

  const roles = await venue.invoke<{ role: string; bundle: string | null; grants: string[] }[]>("get_roles");
  await venue.invoke("set_roles", {
    entries: roles.map((entry) =>
      entry.role === "waiter" ? { ...entry, bundle: null, grants: ["inventory.read"] } : entry,
    ),
    defaultBundle: "standard",
    actorStaffId: venue.staff.owner.id,
  });
  await signIn(page, venue, "waiter", path);
  await expect(page.getByRole("heading", { name: "Flour", level: 1 })).toBeVisible();
  await expect(page.getByRole("region", { name: "Details" })).toBeVisible();
  await expect(page.getByRole("region", { name: "Recipe" })).toHaveCount(0);
});

test("the catalog's Stock tab shows what a delivery cost only to those who may see costs", async ({
  page,
  venue,
}) => {
  await venue.configure({
    "inventory.enabled": "true",
    "costing.enabled": "true",
    "inventory.fields": ["cost"],
  });
  await venue.submit("inventory.track", { brand: "house", catalogItemId: "croissant" });
  await venue.submit("inventory.receive", {
    lines: [{ brand: "house", catalogItemId: "croissant", qtyMilli: 5000, unitCostMinor: 120 }],
    reference: "DN-7",
  });
  const stockTab = async () => {
    await page.goto(`${venue.url}/settings/catalog?brand=house&item=croissant`);
    await page.getByRole("tab", { name: "Stock", exact: true }).click();
    await expect(page.getByText("Received — DN-7")).toBeVisible();
  };

  await signIn(page, venue, "manager");
  await stockTab();
  await expect(page.getByText(/€1\.20 each/u)).toBeVisible();

  const roles = await venue.invoke<{ role: string; bundle: string | null; grants: string[] }[]>("get_roles");
  await venue.invoke("set_roles", {
    entries: roles.map((entry) =>
      entry.role === "waiter"
        ? { ...entry, bundle: null, grants: ["catalog.write", "inventory.read"] }
        : entry,
    ),
    defaultBundle: "standard",
    actorStaffId: venue.staff.owner.id,
  });
  await signIn(page, venue, "waiter");
  await stockTab();
  await expect(page.getByText("€1.20")).toHaveCount(0);
  await expect(page.getByText(/each/u)).toHaveCount(0);
});

test("the catalog's Stock tab says what a product went into by name, in the unit page's own words", async ({
  page,
  venue,
}) => {
  await venue.configure({
    "inventory.enabled": "true",
    "inventory.recipes": "true",
    "inventory.fields": ["lot"],
  });
  await venue.submit("inventory.track", { brand: "house", catalogItemId: "croissant" });
  await venue.submit("inventory.track", { name: "Breakfast box", unit: "pc" });
  const units = await venue.invoke<StockUnitView[]>("inventory_stock");
  const croissant = units.find(({ catalogItemId }) => catalogItemId === "croissant");
  const box = units.find(({ name }) => name === "Breakfast box");
  if (!croissant || !box) throw new Error("the units are not tracked");
  await venue.submit("inventory.receive", {
    lines: [{ stockUnitId: croissant.id, qtyMilli: 6000, lot: "C-9" }],
    reference: "DN-3",
  });
  await venue.submit("inventory.update_unit", {
    stockUnitId: box.id,
    components: [{ unit: croissant.id, perMilli: 2000 }],
    yieldMilli: 1000,
  });
  await venue.submit("inventory.make", { stockUnitId: box.id, batches: 1 });

  await signIn(page, venue, "manager", "/settings/catalog?brand=house&item=croissant");
  await page.getByRole("tab", { name: "Stock", exact: true }).click();
  await expect(page.getByText("Used to make Breakfast box")).toBeVisible();
  await expect(page.getByText("Received — DN-3")).toBeVisible();
  const lots = page.getByRole("region", { name: "Lots received" });
  await expect(lots).toContainText(/C-9.*~4 \/ 6 pc/u);
  await expect(page.getByText("On hand")).toBeVisible();
  await shots(page, "catalog-stock-tab");
});
