import { rmSync } from "node:fs";
import type { Page } from "@playwright/test";
import type { StockMovementView, StockUnitView } from "@/native/bindings.gen";
import { choose, press } from "./support/controls.ts";
import { type DemoVenue, expect, shots, signIn, test } from "./support/index.ts";
import { pdfText } from "./support/pdf.ts";
import { sendTab } from "./support/sales.ts";

const dialogOf = (page: Page) => page.getByRole("dialog");

async function units(venue: DemoVenue) {
  return venue.invoke<StockUnitView[]>("inventory_stock");
}

async function unitNamed(venue: DemoVenue, name: string) {
  const found = (await units(venue)).find((unit) => [unit.id, unit.name, unit.catalogItemId].includes(name));
  if (!found) throw new Error(`no stock unit ${name}`);
  return found;
}

function movementsOf(venue: DemoVenue, stockUnitId: string) {
  return venue.invoke<StockMovementView[]>("inventory_movements", { stockUnitId, limit: 500 });
}

/** Saves the open document and answers its text as poppler reads it. */
async function savedText(page: Page): Promise<string> {
  const written = page.waitForResponse("**/invoke/downloads_write");
  await press(dialogOf(page), "Save PDF");
  const path: string = (await (await written).json()).data;
  try {
    return pdfText(path);
  } finally {
    rmSync(path);
  }
}

test("a delivery in packs and by scanning, its note, and a count that leaves the kitchen's stock out", async ({
  page,
  venue,
}) => {
  await venue.configure({
    "inventory.enabled": "true",
    "costing.enabled": "true",
    "inventory.fields": ["cost", "lot", "expiry"],
  });
  await signIn(page, venue, "manager", "/inventory");
  // Said once: the empty shelf's sentence is its own heading.
  const empty = page.getByText("Nothing is tracked yet");
  await expect(empty).toHaveCount(1);
  await expect(empty).toBeVisible();
  await shots(page, "inventory-empty");

  // Something counted that is not sold as it is.
  await press(page, "Track");
  const dialog = dialogOf(page);
  await dialog.getByRole("radio", { name: "Something else, by name" }).click();
  await dialog.getByLabel("Name").fill("Tonic water");
  await choose(page, "Unit of measure", "btl");
  await press(dialog, "Track");
  await expect(dialog).toBeHidden();
  await page.getByRole("button", { name: /Tonic water/ }).click();

  // A pack code that a product already carries is refused, and what was typed stays.
  await press(page, "Edit details…");
  await dialog.getByLabel("Pack size").fill("24");
  await dialog.getByLabel("Pack barcode").fill("5901234123457");
  await press(dialog, "Save");
  // Told beside the field that caused it.
  await expect(dialog.getByText("that code already names a product in the catalog")).toBeVisible();
  await expect(dialog.getByLabel("Pack size")).toHaveValue("24");
  await dialog.getByLabel("Pack barcode").fill("2000 0000 0001 5");
  await press(dialog, "Save");
  await expect(dialog).toBeHidden();
  expect(await unitNamed(venue, "Tonic water")).toMatchObject({
    packMilli: 24000,
    packCode: "2000000000015",
  });
  await press(page, "Back");

  await press(page, "Receive delivery…");
  await choose(page, "Add a line", "Tonic water");
  const tonic = dialog.getByRole("listitem", { name: "Tonic water" });
  await expect(tonic.getByRole("radio", { name: "packs of 24 btl" })).toBeChecked();
  await tonic.getByLabel("Quantity").fill("1.5");
  await expect(dialog.getByText(/A line is not ready/)).toBeVisible();
  // The box at fault is marked where it stands, however far the line is from the note under the lines.
  await expect(tonic.getByLabel("Quantity")).toHaveAttribute("aria-invalid", "true");
  await expect(dialog.getByRole("button", { name: "Receive" })).toBeDisabled();
  await tonic.getByLabel("Quantity").fill("2");
  await expect(tonic.getByLabel("Quantity")).not.toHaveAttribute("aria-invalid");
  await tonic.getByLabel("Cost a pack").fill("10.00");
  await tonic.getByLabel("Lot / batch").fill("T-1");
  // A date is typed as the venue writes its dates, and the fault's example is written so too.
  await expect(tonic.getByLabel("Best before")).toHaveAttribute("placeholder", "DD.MM.YYYY");
  await tonic.getByLabel("Best before").fill("30.02.2027");
  await expect(tonic.getByLabel("Best before")).toHaveAttribute("aria-invalid", "true");
  await expect(tonic.getByText("A date written 31.01.2027")).toBeVisible();
  await expect(dialog.getByText(/an expiry is a date written 31\.01\.2027/)).toBeVisible();
  await expect(dialog.getByRole("button", { name: "Receive" })).toBeDisabled();
  await tonic.getByLabel("Best before").fill("28.02.2027");

  // A GS1 code names the product by its GTIN, with its lot and a best-before whose day 00 ends the month.
  const scan = dialog.getByLabel("Scan or type a code");
  await scan.fill("(01)05901234123457(10)B7(17)270300");
  await scan.press("Enter");
  await scan.fill("(01)05901234123457(10)B7(17)270300");
  await scan.press("Enter");
  const water = dialog.getByRole("listitem", { name: "Sparkling water" });
  await expect(water.getByLabel("Quantity")).toHaveValue("2");
  await expect(water.getByLabel("Lot / batch")).toHaveValue("B7");
  await expect(water.getByLabel("Best before")).toHaveValue("31.03.2027");
  await scan.fill("0000");
  await scan.press("Enter");
  await expect(dialog.getByText("No product or pack carries that code.")).toBeVisible();
  await dialog.getByLabel("Delivery note or invoice number").fill(" DN-77 ");
  await shots(page, "inventory-receive");
  await press(dialog, "Receive");
  await expect(page.getByText("Delivery received — 2 lines")).toBeVisible();

  const tonicUnit = await unitNamed(venue, "Tonic water");
  // Ten for a pack of 24 is 0.4166… each, which rounds to 42 cents.
  expect(await movementsOf(venue, tonicUnit.id)).toMatchObject([
    {
      kind: "receive",
      deltaMilli: 48000,
      packMilli: 24000,
      unitCostMinor: 42,
      lot: "T-1",
      reference: "DN-77",
    },
  ]);
  expect(await unitNamed(venue, "sparkling-water")).toMatchObject({
    onHandMilli: 2000,
    nextExpiry: "2027-03-31",
  });

  await page.getByRole("button", { name: "Goods received note…" }).click();
  await expect(dialogOf(page).locator("iframe")).toBeVisible();
  const note = await savedText(page);
  expect(note).toContain("GOODS RECEIVED NOTE");
  expect(note).toMatch(/Reference\s+DN-77/u);
  expect(note).toMatch(/Tonic water\s+btl\s+48\s+€0\.42\s+T-1\s+2027-02-28/u);
  expect(note).toMatch(/Sparkling water\s+pc\s+2\s+B7\s+2027-03-31/u);
  expect(note).toMatch(/Received by\s+Delivered by/u);
  await press(dialogOf(page), "Close");

  // One croissant has gone to the kitchen on an open order: the count leaves it out, and the engine adds it back.
  await venue.submit("inventory.receive", {
    lines: [{ brand: "house", catalogItemId: "croissant", qtyMilli: 10000 }],
  });
  await sendTab(venue, "Ana", [["croissant", 220]]);
  await press(page, "Stocktake…");
  const croissant = dialog.getByRole("listitem", { name: "Croissant" });
  await expect(croissant).toContainText(
    "With the kitchen on open orders: 1 pc — leave it out of your count.",
  );
  await expect(dialog.getByRole("button", { name: "Save the count" })).toBeDisabled();
  await croissant.getByLabel("Loose").fill("6");
  // A pack's own code counts a pack; a product that is not tracked is not on the count.
  const countScan = dialog.getByLabel("Scan or type a code");
  await countScan.fill("2000000000015");
  await countScan.press("Enter");
  await expect(dialog.getByRole("listitem", { name: "Tonic water" }).getByLabel("Whole packs")).toHaveValue(
    "1",
  );
  await countScan.fill("4006381333931");
  await countScan.press("Enter");
  await expect(
    dialog.getByText("That product is not tracked, so it is not on this count.", { exact: false }),
  ).toBeVisible();
  await dialog.getByRole("listitem", { name: "Tonic water" }).getByLabel("Loose").fill("-1");
  await expect(dialog.getByRole("button", { name: "Save the count" })).toBeDisabled();
  await dialog.getByRole("listitem", { name: "Tonic water" }).getByLabel("Loose").fill("3");
  await shots(page, "inventory-stocktake");
  await press(dialog, "Save the count");
  await expect(dialog).toBeHidden();
  expect(await unitNamed(venue, "croissant")).toMatchObject({ onHandMilli: 7000, reservedMilli: 1000 });
  expect(await unitNamed(venue, "Tonic water")).toMatchObject({ onHandMilli: 27000 });
  // Sparkling water was left blank: not counted today, and never zero.
  expect(await unitNamed(venue, "sparkling-water")).toMatchObject({ onHandMilli: 2000, countedAt: null });

  await expect(page.getByRole("button", { name: /Croissant/ })).toContainText("6 pc");
  await shots(page, "inventory-shelf");

  // The catalog's item leads to its unit's page, and the unit's page back to the item.
  await page.goto(`${venue.url}/settings/catalog?brand=house&item=croissant`);
  await page.getByRole("tab", { name: "Stock", exact: true }).click();
  await press(page, "Open on the Inventory screen");
  await expect(page.getByRole("heading", { name: "Croissant", level: 1 })).toBeVisible();
  await expect(page.getByText("plus 1 pc the kitchen had on open orders")).toBeVisible();
  await expect(page.getByRole("region", { name: "Reserved by" })).toContainText(
    /#\d+Dine-in · \d\d:\d\d1 pc/u,
  );
  await page
    .getByRole("region", { name: "Sold as" })
    .getByRole("button", { name: /Croissant.*this product/u })
    .click();
  await expect(page).toHaveURL(/settings\/catalog\?brand=house&item=croissant/u);
  await page.goto(`${venue.url}/inventory`);

  await press(page, "More");
  await page.getByRole("menuitem", { name: "Count sheet" }).click();
  const sheet = await savedText(page);
  expect(sheet).toContain("STOCK COUNT SHEET");
  expect(sheet).toMatch(/Croissant\s+pc\s+7 pc/u);
  expect(sheet).toMatch(/Tonic water\s+btl\s+27 btl/u);
  expect(sheet).toMatch(/Counted by\s+Checked by/u);
});

test("a count or a delivery that is no number is said under its box, in the screen's language, and stores nothing", async ({
  page,
  venue,
}) => {
  await venue.configure({ "inventory.enabled": "true", locale: { uiLanguage: "de" } });
  await venue.submit("inventory.receive", {
    lines: [{ brand: "house", catalogItemId: "croissant", qtyMilli: 10000 }],
  });
  await signIn(page, venue, "manager", "/inventory");
  const dialog = dialogOf(page);

  await press(page, "Inventur…");
  const loose = dialog.getByRole("listitem", { name: "Croissant" }).getByLabel("Lose");
  await loose.fill("-1");
  await expect(loose).toHaveAccessibleDescription("0 oder mehr, etwa 2.5");
  await expect(dialog.getByRole("button", { name: "Zählung speichern" })).toBeDisabled();
  await expect(loose).toHaveValue("-1");
  await loose.fill("6");
  await expect(loose).not.toHaveAccessibleDescription("0 oder mehr, etwa 2.5");
  await page.keyboard.press("Escape");

  await press(page, "Lieferung annehmen…");
  await choose(page, "Position hinzufügen", "Croissant");
  const quantity = dialog.getByRole("listitem", { name: "Croissant" }).getByLabel("Menge");
  await quantity.fill("zwei");
  await expect(quantity).toHaveAccessibleDescription("Eine Zahl über null, etwa 2.5");
  await expect(dialog.getByRole("button", { name: "Annehmen" })).toBeDisabled();
  await expect(quantity).toHaveValue("zwei");
  await shots(page, "inventory-delivery-no-number");
  expect(await unitNamed(venue, "croissant")).toMatchObject({ onHandMilli: 10000 });
});

test("a pack code that a product carries is refused beside it in the screen's language, and changes nothing", async ({
  page,
  venue,
}) => {
  await venue.configure({ "inventory.enabled": "true", locale: { uiLanguage: "ar" } });
  await venue.submit("inventory.track", { brand: "house", catalogItemId: "croissant" });
  await signIn(page, venue, "manager", "/inventory");
  await page.getByRole("button", { name: /Croissant/ }).click();
  await page.getByRole("button", { name: "تعديل التفاصيل…" }).click();
  const dialog = dialogOf(page);
  await dialog.getByLabel("سعة العبوة").fill("6");
  await dialog.getByLabel("الرمز الشريطي للعبوة").fill("5901234123457");
  await dialog.getByRole("button", { name: "حفظ", exact: true }).click();
  await expect(dialog.getByLabel("الرمز الشريطي للعبوة")).toHaveAccessibleDescription(
    /ذلك الرمز يسمّي منتجًا في قائمة الأصناف بالفعل/,
  );
  await expect(dialog.getByLabel("سعة العبوة")).toHaveValue("6");
  expect(await unitNamed(venue, "croissant")).toMatchObject({ packMilli: null, packCode: null });
});

test("a unit's page: its lots and ledger, a correction, a delivery reversed, and what a limited role sees", async ({
  page,
  venue,
}) => {
  await venue.configure({
    "inventory.enabled": "true",
    "costing.enabled": "true",
    "inventory.fields": ["cost", "lot", "expiry"],
  });
  await venue.submit("inventory.track", { name: "Flour", unit: "kg" });
  const flour = await unitNamed(venue, "Flour");
  const receive = (qtyMilli: number, lot: string, reference: string) =>
    venue.submit("inventory.receive", {
      lines: [{ stockUnitId: flour.id, qtyMilli, unitCostMinor: 120, lot, expiresAt: "2027-06-30" }],
      reference,
    });
  await receive(10000, "A", "DN-1");
  await receive(5000, "B", "DN-2");

  await signIn(page, venue, "manager", `/inventory/${encodeURIComponent(flour.id)}`);
  await expect(page.getByRole("heading", { name: "Flour", level: 1 })).toBeVisible();
  // A section's button stands on its heading's line, not above or under it, on a phone too.
  const middle = async (box: Promise<{ y: number; height: number } | null>) => {
    const { y, height } = (await box) ?? { y: Number.NaN, height: 0 };
    return y + height / 2;
  };
  for (const width of [1366, 390]) {
    await page.setViewportSize({ width, height: 844 });
    const heading = page.getByRole("heading", { name: "Details", exact: true });
    const edit = page.getByRole("button", { name: "Edit details…" });
    expect(await middle(edit.boundingBox())).toBeCloseTo(await middle(heading.boundingBox()), 0);
  }
  await page.setViewportSize({ width: 1366, height: 768 });
  await press(page, "Correct…");
  const dialog = dialogOf(page);
  await expect(dialog).toContainText("15 kg on hand · 0 kg reserved by open orders · 15 kg available");
  await dialog.getByLabel("Change").fill("0");
  await expect(dialog.getByRole("button", { name: "Apply" })).toBeDisabled();
  await dialog.getByLabel("Change").fill("-8");
  await dialog.getByLabel("Note").fill("  mice  ");
  await press(dialog, "Apply");
  await expect(dialog).toBeHidden();
  expect((await movementsOf(venue, flour.id))[0]).toMatchObject({
    kind: "adjust",
    deltaMilli: -8000,
    reason: "waste",
    note: "mice",
  });

  // 15 received, 7 left: the 8 gone are taken from the older lot.
  const lots = page.getByRole("region", { name: "Lots received" });
  await expect(lots).toContainText(/A.*Best before 30\.06\.2027~2 \/ 10 kgB.*~5 \/ 5 kg/u);
  const history = page.getByRole("list", { name: "History" });
  await expect(history.getByRole("listitem")).toHaveText([
    // A change keeps its unit on its line: the space before it does not break.
    /Waste.*mice.*-8\u00a0kg.*7 kg/u,
    /Received — DN-2.*€1\.20 each.*B.*\+5\u00a0kg.*15 kg/u,
    /Received — DN-1.*€1\.20 each.*A.*\+10\u00a0kg.*10 kg/u,
  ]);
  await expect(page.getByText("€1.20", { exact: true })).toBeVisible();
  await shots(page, "inventory-unit");

  await history.getByRole("listitem").nth(1).getByRole("button", { name: "Reverse delivery" }).click();
  await press(page.getByRole("alertdialog"), "Reverse delivery");
  await expect(history.getByRole("listitem").first()).toContainText("Delivery reversed — DN-2");
  expect(await unitNamed(venue, flour.id)).toMatchObject({ onHandMilli: 2000 });

  // A count after a delivery takes its reversal away.
  await venue.submit("inventory.count", { lines: [{ stockUnitId: flour.id, qtyMilli: 2000 }] });
  await expect(history.getByRole("listitem").first()).toContainText("Counted: 2 kg");
  await expect(history.getByRole("button", { name: "Reverse delivery" })).toHaveCount(0);

  // Tracking stops, and starts again with the history kept.
  await press(page, "Correct…");
  await press(dialogOf(page), "Stop tracking");
  await press(page.getByRole("alertdialog"), "Stop tracking");
  await expect(
    page.getByText("Flour is no longer tracked. Find it under Archived to track it again."),
  ).toBeVisible();
  await expect(page).toHaveURL(/\/inventory$/u);
  await page.getByRole("button", { name: /^Archived/u }).click();
  await page.getByRole("button", { name: /Flour/u }).click();
  await expect(
    page.getByText(/^Not tracked since .*Track again puts it back on the shelf\.$/u),
  ).toBeVisible();
  await press(page, "Track again");
  await expect(page.getByText("Flour is tracked again")).toBeVisible();
  await expect(page.getByRole("button", { name: "Correct…" })).toBeVisible();

  // Someone who may only look sees no act and no price.
  const roles = await venue.invoke<{ role: string; bundle: string | null; grants: string[] }[]>("get_roles");
  await venue.invoke("set_roles", {
    entries: roles.map((entry) =>
      entry.role === "waiter" ? { ...entry, bundle: null, grants: ["inventory.read"] } : entry,
    ),
    defaultBundle: "standard",
    actorStaffId: venue.staff.owner.id,
  });
  await signIn(page, venue, "waiter", `/inventory/${encodeURIComponent(flour.id)}`);
  await expect(page.getByRole("heading", { name: "Flour", level: 1 })).toBeVisible();
  await expect(page.getByText("Counted: 2 kg")).toBeVisible();
  for (const act of ["Correct…", "Edit details…", "Set by hand…", "Reverse delivery"])
    await expect(page.getByRole("button", { name: act })).toHaveCount(0);
  await expect(page.getByText("€1.20")).toHaveCount(0);
  await expect(page.getByText("Unit cost")).toHaveCount(0);
  await page.goto(`${venue.url}/inventory`);
  await expect(page.getByRole("button", { name: /Flour/ })).toBeVisible();
  for (const act of ["Receive delivery…", "Stocktake…", "More"])
    await expect(page.getByRole("button", { name: act })).toHaveCount(0);
});

test("the Inventory and Costing settings are written as they are touched", async ({ page, venue }) => {
  await venue.configure({ "costing.policy": "Average" });
  await signIn(page, venue, "owner", "/settings/costing");
  await expect(
    page.getByText("Costing prices what Inventory counts, so Inventory has to be on first"),
  ).toBeVisible();
  await expect(page.getByRole("switch", { name: "Use costing at this venue" })).toBeDisabled();

  await page.goto(`${venue.url}/settings/inventory`);
  await page.getByRole("switch", { name: "Use inventory at this venue" }).click();
  await page.getByRole("checkbox", { name: "Unit cost" }).click();
  await page.getByRole("checkbox", { name: "Expiry date" }).click();
  await page.getByRole("switch", { name: "Storage locations" }).click();
  const place = page.getByLabel("A new place, such as Cellar");
  for (const name of ["Cellar", "Bar"]) {
    await place.fill(` ${name} `);
    await press(page, "Add");
    await expect(page.getByText(name, { exact: true })).toBeVisible();
  }
  await place.fill("Cellar");
  await expect(page.getByRole("button", { name: "Add", exact: true })).toBeDisabled();
  await page.getByRole("button", { name: "Remove Bar" }).click();
  await press(page.getByRole("alertdialog"), "Remove");
  await expect(page.getByText("Bar", { exact: true })).toBeHidden();
  await shots(page, "inventory-settings");
  await expect.poll(() => venue.setting("inventory.locationList")).toBe(JSON.stringify(["Cellar"]));
  expect(await venue.setting("inventory.enabled")).toBe("true");
  expect(JSON.parse((await venue.setting("inventory.fields")) ?? "")).toEqual(["cost", "expiry"]);
  expect(await venue.setting("inventory.locations")).toBe("true");

  // A write that fails says so, and the switch shows what is stored.
  await page.route("**/invoke/set_venue_config*", (route) =>
    route.fulfill({
      contentType: "application/json",
      body: JSON.stringify({ status: "error", error: "disk full" }),
    }),
  );
  await page.getByRole("switch", { name: "Made in-house" }).click();
  await expect(page.getByText("Could not save the inventory settings")).toBeVisible();
  await expect(page.getByRole("switch", { name: "Made in-house" })).not.toBeChecked();
  await page.unroute("**/invoke/set_venue_config*");

  await page.goto(`${venue.url}/settings/costing`);
  await page.getByRole("switch", { name: "Use costing at this venue" }).click();
  // "Average" is not "average": it reads as the last delivery's price.
  const policy = page.getByLabel("How a delivery moves the cost");
  await expect(policy).toContainText("Last delivery's price");
  await choose(page, "How a delivery moves the cost", "Average over what is on the shelf");
  await expect(
    page.getByText("A change applies from the next delivery; it never restates a cost already worked out."),
  ).toBeVisible();
  await shots(page, "costing-settings");
  await expect.poll(() => venue.setting("costing.policy")).toBe("average");
  expect(await venue.setting("costing.enabled")).toBe("true");
});

test("a unit made in house: its recipe, a batch and the batch reversed", async ({ page, venue }) => {
  await venue.configure({
    "inventory.enabled": "true",
    "inventory.recipes": "true",
    "inventory.fields": ["lot"],
  });
  await venue.submit("inventory.track", { name: "Flour", unit: "kg" });
  await venue.submit("inventory.track", { name: "Water", unit: "l" });
  await venue.submit("inventory.track", { name: "Dough", unit: "kg" });
  const flour = await unitNamed(venue, "Flour");
  const water = await unitNamed(venue, "Water");
  const dough = await unitNamed(venue, "Dough");
  await venue.submit("inventory.receive", {
    lines: [flour, water].map((unit) => ({ stockUnitId: unit.id, qtyMilli: 10000 })),
  });

  await signIn(page, venue, "manager", `/inventory/${encodeURIComponent(dough.id)}`);
  await press(page, "Made here? Add a recipe…");
  const dialog = dialogOf(page);
  await dialog.getByLabel("One batch makes").fill("5");
  for (const [name, quantity] of [
    ["Flour", "3"],
    ["Water", "2"],
  ] as const) {
    await choose(page, "Add an ingredient", name);
    await dialog.getByLabel(`${name} per batch`).fill(quantity);
  }
  await dialog.getByLabel("Water per batch").fill("0");
  await expect(dialog.getByRole("button", { name: "Save" })).toBeDisabled();
  await dialog.getByLabel("Water per batch").fill("2");
  await press(dialog, "Save");
  await expect(dialog).toBeHidden();
  await expect(page.getByRole("region", { name: "Recipe" })).toContainText(
    "One batch makes 5 kg from:Flour3 kgWater2 l",
  );

  await press(page, "Make…");
  await dialog.getByLabel("How many batches (5 kg each)").fill("2");
  await expect(dialog).toContainText("Makes 10 kg, taking:Flour6 kgWater4 l");
  await dialog.getByLabel("Lot / batch").fill("D-1");
  await shots(page, "inventory-make");
  await press(dialog, "Make");
  await expect(dialog).toBeHidden();
  expect(await unitNamed(venue, dough.id)).toMatchObject({ onHandMilli: 10000, costSource: null });
  expect(await unitNamed(venue, flour.id)).toMatchObject({ onHandMilli: 4000 });
  await shots(page, "inventory-recipe");

  const history = page.getByRole("list", { name: "History" });
  await history.getByRole("button", { name: "Reverse this batch" }).click();
  await press(page.getByRole("alertdialog"), "Reverse this batch");
  await expect(history.getByRole("listitem").first()).toContainText("Batch reversed");
  expect(await unitNamed(venue, flour.id)).toMatchObject({ onHandMilli: 10000 });

  // The ingredient's page tells what takes it, and leads there.
  await page.goto(`${venue.url}/inventory/${encodeURIComponent(flour.id)}`);
  await expect(page.getByRole("list", { name: "History" })).toContainText(
    "Given back — batch of Dough reversed",
  );
  await page
    .getByRole("region", { name: "Sold as" })
    .getByRole("button", { name: /Dough.*3 kg per batch of 5 kg/u })
    .click();
  await expect(page.getByRole("heading", { name: "Dough", level: 1 })).toBeVisible();
});
