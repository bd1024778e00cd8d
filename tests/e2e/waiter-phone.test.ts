import type { PurchasingView, StockUnitView } from "@/native/bindings.gen";
import { expect, linkBecomes, shots, signIn, test } from "./support/index.ts";
import { saveSupplier } from "./support/suppliers.ts";
import { button, ordersOf, Till } from "./support/till.ts";

test.use({ viewport: { width: 390, height: 844 } });

test("a waiter takes an order at the table, and another while the master is away", async ({
  page,
  venue,
  pair,
}) => {
  const phone = await pair("terminal");
  await signIn(page, phone, "waiter");
  const till = new Till(page);
  const sheet = till.dialog;

  await button(page, "Table 3").click();
  await button(sheet, "2 guests").click();
  await (await till.tile("Espresso")).evaluate((tile: HTMLElement) => [1, 2, 3].map(() => tile.click()));
  await till.tap("Coffee beans");
  await expect(page.getByText("Items sold by weight are rung up at the terminal.")).toBeVisible();
  await till.tap("Latte");
  await button(sheet, "Oat").click();
  await shots(page, "phone-options");
  await button(sheet, "Add to order").click();
  await till.tap("Fries");
  await expect(button(page, "View order")).toContainText("€13.20");
  await page.getByRole("searchbox").clear();
  await shots(page, "phone-catalog");

  await button(page, "View order").click();
  await shots(page, "phone-sheet");
  await button(sheet.getByRole("listitem").filter({ hasText: "Fries" }), "Decrease").click();
  await button(sheet, "Send to kitchen").click();
  await expect(sheet.getByText("Sent", { exact: true })).toHaveCount(2);
  await button(sheet, "Call the bill").click();
  await expect(page.getByText("The terminal was asked to print the bill.")).toBeVisible();
  expect(await ordersOf(venue)).toMatchObject([
    { tableId: "3", items: [{ qty: 3 }, { lineTotalMinor: 400 }] },
  ]);
  await button(sheet, "Close").click();
  await button(page, "Back").click();
  await expect(page.getByRole("region", { name: "My open orders" })).toContainText("Table 3");
  await shots(page, "phone-floor");

  await venue.stop();
  await linkBecomes(phone, "stale");
  await button(page, "New take-away").click();
  await sheet.getByRole("textbox").fill("Ana");
  await button(sheet, "Open order").click();
  await expect(page.getByText("Offline — queued; will reach the master on reconnect")).toBeVisible();
  await till.tap("Draught lager");
  await button(sheet, "Known guest").click();
  await button(page, "View order").click();
  await expect(sheet.getByRole("listitem")).toHaveText(["1Draught lagerQueued offline€3.80"]);
  await button(sheet, "Send to kitchen").click();
  await shots(page, "phone-offline");

  await venue.start();
  await expect(page.getByRole("region", { name: "My open orders" })).toContainText("Ana", {
    timeout: 30_000,
  });
  await expect
    .poll(() => ordersOf(venue))
    .toMatchObject([{}, { tabName: "Ana", items: [{ status: "fired" }] }]);
});

test("stock is counted, and received with and without a purchase order", async ({ page, venue, pair }) => {
  await venue.configure({
    "inventory.enabled": "true",
    "purchasing.enabled": "true",
    "inventory.fields": ["cost", "lot", "expiry"],
  });
  await venue.submit("inventory.track", { brand: "house", catalogItemId: "croissant" });
  const supplier = await saveSupplier(venue, "Padaria Sol");
  const line = {
    id: crypto.randomUUID(),
    stockUnitId: "item:house:croissant",
    name: "Croissant",
    supplierSku: null,
    measure: (await stock())?.unit ?? null,
    qtyMilli: 24000,
    packMilli: 6000,
    unitCostMinor: 50,
    packCostMinor: 300,
  };
  const id = crypto.randomUUID();
  await venue.submit("purchasing.order_save", {
    id,
    expectedRevision: 0,
    supplierId: supplier.id,
    reference: "PO-1",
    note: "",
    lines: [line],
  });
  await venue.submit("purchasing.order_transition", { id, expectedRevision: 1, status: "issued" });

  async function stock() {
    return (await venue.invoke<StockUnitView[]>("inventory_stock"))[0];
  }
  async function goTo(errand: string) {
    await button(page, "More").click();
    await page.getByRole("menuitem", { name: errand }).click();
  }
  async function keyIn(quantity: string) {
    await button(page, "Croissant").click();
    for (const digit of quantity) await button(page.getByRole("dialog"), digit).click();
  }

  await signIn(page, await pair("terminal"), "manager");
  await goTo("Stock count");
  await keyIn("7");
  await shots(page, "phone-count");
  await button(page, "Save the count").click();
  await expect(button(page, "Croissant")).toContainText("7 pc");
  await button(page, "Back").click();

  await goTo("Receive goods");
  await button(page, "Padaria Sol").click();
  await keyIn("5");
  await expect(button(page, "More than is outstanding")).toBeDisabled();
  await button(page, "Clear").click();
  await button(page, "3").click();
  await button(page, "Done").click();
  await shots(page, "phone-delivery");
  await button(page, "Receive 1 line").click();

  await button(page, "Delivery without an order").click();
  await keyIn("10");
  await page.getByLabel("Expiry date").fill("2099-02-30");
  await expect(button(page, "Done")).toBeDisabled();
  await page.getByLabel("Expiry date").fill("2099-02-28");
  await page.getByLabel("Unit cost").fill("0.55");
  await shots(page, "phone-arrival");
  await button(page, "Done").click();
  await button(page, "Receive 1 line").click();

  await expect.poll(stock).toMatchObject({ onHandMilli: 35000, nextExpiry: "2099-02-28" });
  expect((await venue.invoke<PurchasingView>("purchasing_book")).receipts).toHaveLength(1);

  await button(page, "Back").click();
  await goTo("This device");
  await expect(page.getByRole("radio", { name: "Dark" })).toBeVisible();
  await shots(page, "phone-device");
});
