import type { Page } from "@playwright/test";
import type { CatalogItem } from "@/domain/catalog/types";
import {
  DEMO_MENU,
  type DemoRole,
  type DemoVenue,
  expect,
  linkBecomes,
  shots,
  signIn,
  test,
} from "./support/index.ts";
import { button, ordersOf, Till } from "./support/till.ts";

async function startShift(page: Page, venue: DemoVenue, role: DemoRole = "cashier") {
  await venue.submit("register.open", { openingFloatMinor: 10000 });
  await signIn(page, venue, role);
  return new Till(page);
}

test("a table is served: options, an age check, a weight, an approved discount, and cash", async ({
  page,
  venue,
}) => {
  await venue.configure({ "approvals.discountThresholdMinor": "0" });
  const till = await startShift(page, venue);
  await shots(page, "till-empty");
  await till.tap("Espresso");
  await button(page.getByRole("listitem").filter({ hasText: "Open an order first" }), "New order").click();
  await button(till.dialog, "Table 4").click();
  await shots(page, "new-order");
  await button(till.dialog, "3 guests").click();

  await till.tap("House burger");
  await expect(button(till.dialog, "Add to order")).toBeDisabled();
  for (const choice of ["Sweet potato", "Onion", "Nut allergy"]) await button(till.dialog, choice).click();
  await shots(page, "options");
  await button(till.dialog, "Add to order · €14.50").click();
  // The price change is held whole: a word joiner keeps its sign to its mark.
  await expect(till.line("House burger")).toContainText("Sweet potato +\u2060€1.00 · NO Onion");

  await till.tap("Douro red");
  await shots(page, "age");
  await button(till.dialog, "Could not verify").click();
  await till.tap("Douro red");
  await button(till.dialog, "ID document checked").click();
  await till.expectTotal("€19.70");
  await till.tap("Draught lager", "Lemon tart");
  await expect(page.getByText("This product is not available to sell now.")).toBeVisible();

  await till.tap("Coffee beans");
  await expect(till.dialog).toContainText("How much?");
  await page.keyboard.type("0,25");
  await shots(page, "amount");
  await button(till.dialog, "Add 0.25 kg").click();
  await till.expectTotal("€31.50");

  await button(till.order.locator("footer"), "Discount").click();
  await page.keyboard.type("12.5");
  await button(till.dialog, "Regular guest").click();
  await shots(page, "discount");
  await button(till.dialog, "Apply discount").click();
  await till.approveAs(venue.staff.manager);
  await till.expectTotal("€27.56");
  await page.getByRole("searchbox").clear();
  await shots(page, "till");

  await till.sendAndPay();
  await button(till.payment, "€50.00").click();
  await shots(page, "payment");
  await button(till.payment, "Take €50.00").click();
  await expect(page.getByRole("status", { name: "Change due" })).toContainText("€22.44");
  await expect(page.getByText("This order is settled.")).toBeVisible();
  await shots(page, "settled");

  expect(await ordersOf(venue)).toMatchObject([
    {
      status: "closed",
      tableId: "4",
      guestCount: 3,
      ageVerifiedMethod: "id_document",
      items: [{ note: "Nut allergy", status: "fired" }, { qty: 1 }, { qty: 1 }, { qtyMilli: 250 }],
      discounts: [{ kind: "percent", value: 1250, reason: "Regular guest" }],
      tenders: [{ method: "cash", amountMinor: 5000, changeMinor: 2244 }],
    },
  ]);
});

test("a discount beyond what is left says how far it may go and shows no figure that cannot be", async ({
  page,
  venue,
}) => {
  const till = await startShift(page, venue);
  await till.openTakeAway();
  await till.tap("Espresso");
  await button(till.order.locator("footer"), "Discount").click();
  const figures = till.dialog.locator("dl");
  const apply = button(till.dialog, "Apply discount");

  // Rounded to the cent, 100.01 % of €1.80 would read as exactly €1.80, which the engine refuses.
  for (const typed of ["150", "100.01"]) {
    await page.keyboard.type(typed);
    await expect(till.dialog.getByRole("alert")).toHaveText("At most 100 %");
    await expect(figures).toHaveText("Before€1.80Discount—After—");
    await expect(apply).toBeDisabled();
    if (typed === "150") await shots(page, "discount-too-much");
    for (const _ of typed) await page.keyboard.press("Backspace");
  }
  await till.dialog.getByRole("radio", { name: "Amount" }).click();
  await page.keyboard.type("2");
  await expect(till.dialog.getByRole("alert")).toHaveText("At most €1.80, what is left to discount");
  await expect(figures).toHaveText("Before€1.80Discount—After—");

  await till.dialog.getByRole("radio", { name: "Percent" }).click();
  await page.keyboard.type("100");
  await expect(till.dialog.getByRole("alert")).toBeHidden();
  await expect(figures).toHaveText("Before€1.80Discount-€1.80After€0.00");
  await apply.click();
  await till.expectTotal("€0.00");
});

test("three fast taps make one line of three, and a double tap takes one payment", async ({
  page,
  venue,
}) => {
  const till = await startShift(page, venue);
  await till.openTakeAway();
  const espresso = await till.tile("Espresso");
  await espresso.evaluate((tile: HTMLElement) => [1, 2, 3].map(() => tile.click()));
  await till.expectTotal("€5.40");
  await expect(till.order.getByRole("listitem")).toHaveCount(1);

  await button(till.order, "Pay").dblclick();
  await button(till.dialog, "Pay anyway").click();
  await expect(till.payment).toBeVisible();
  await page.keyboard.type("2");
  // Slow enough for the first payment to be through, when the button would offer to take the rest.
  await button(till.payment, "Take").dblclick({ delay: 100 });
  await expect(button(till.payment, "Take €3.40")).toBeEnabled();
  expect(await ordersOf(venue)).toMatchObject([{ items: [{ qty: 3 }], tenders: [{ amountMinor: 200 }] }]);
});

test("lines are changed until the kitchen has them, and afterwards voided or comped", async ({
  page,
  venue,
}) => {
  const till = await startShift(page, venue, "manager");
  await till.openTable("2", 2);
  await till.tap("Croissant", "Cortado", "Cortado", "Cortado");
  await till.expectTotal("€9.40");

  await button(await till.controlsOf("Cortado"), "Note").click();
  await button(till.dialog, "Just one of 3").click();
  await button(till.dialog, "Rush").click();
  await button(till.dialog, "Save").click();
  await expect(till.line("Cortado")).toHaveText([/^2Cortado/, /^1CortadoRush/]);

  await button(await till.controlsOf("Croissant"), "To go").click();
  await expect(button(till.line("Croissant"), "To go")).toHaveAttribute("aria-pressed", "true");
  await till.tap("Croissant");
  await expect(till.line("Croissant")).toHaveCount(2);
  await button(till.line("Croissant").last(), "Remove").dblclick();
  await expect(till.line("Croissant")).toHaveCount(1);

  await button(till.order, "Send to kitchen").click();
  await expect(button(till.order, "Void order")).toBeVisible();
  for (const [name, act, reason] of [
    ["Croissant", "Void", "Not available"],
    ["2Cortado", "Comp", "Long wait"],
    ["Rush", "Comp", "Long wait"],
  ] as const) {
    await button(await till.controlsOf(name), act).click();
    await button(till.dialog, reason).click();
    await button(till.dialog.locator("[data-slot=dialog-footer]"), act).click();
  }
  await shots(page, "comped");
  await button(till.order, "Close order").click();
  await expect(page.getByText("This order is settled.")).toBeVisible();
});

test("a bill is split three ways, undone, and paid part by part, with a refund", async ({ page, venue }) => {
  const card = { id: "card", kind: "card", label: "Card", surcharge: { basis: "percent", percentBp: 200 } };
  await venue.configure({
    "payments.methods": [{ id: "cash", kind: "cash", label: "Cash" }, card],
    "payments.cashRounding": { enabled: true, incrementMinor: 50 },
  });
  const till = await startShift(page, venue, "manager");
  const split = page.getByRole("region", { name: "Split the bill" });
  await till.openTable("5", 4);
  await till.tap("Shakshuka", "Espresso", "Espresso");
  await till.expectTotal("€13.40");
  await till.sendAndPay();

  await button(till.payment, "Split").click();
  await shots(page, "split-evenly");
  await button(split, "Split 4 ways").click();
  await till.expectTotal("€3.35");
  await expect(button(till.order, "Discard order")).toHaveCount(0);
  await button(till.order, "Undo the split").click();
  await till.expectTotal("€13.40");

  await button(till.order, "Pay").click();
  await button(till.payment, "Split").click();
  await split.getByRole("tab", { name: "By amount" }).click();
  await button(split, "Check 2").click();
  await page.keyboard.type("20");
  await expect(split).toContainText("The checks claim €6.60 more than the bill.");
  await shots(page, "split-amount");

  await split.getByRole("tab", { name: "By item" }).click();
  await button(split.getByRole("group", { name: "Shakshuka" }), "Check 1").click();
  await button(split.getByRole("group", { name: "Espresso" }), "Check 1").click();
  await expect(split).toContainText("Not on anybody’s check yet: 1× Espresso");
  await expect(button(split, "Split the bill")).toBeDisabled();
  await button(split.getByRole("group", { name: "Espresso" }), "Check 3").click();
  await shots(page, "split-item");
  await button(split, "Split 2 ways").click();

  await button(till.payment, "Card").click();
  await page.keyboard.type("12");
  await expect(till.payment).toContainText("Card cannot exceed the remaining €11.60");
  await button(till.payment, "€11.60").click();
  await button(till.payment, "Tip").click();
  await page.keyboard.type("1");
  await shots(page, "payment-card");
  await button(till.payment, "Take €12.83").click();

  await expect(till.payment).toContainText("Bill €1.80 — cash rounds up to €2.00 (€0.20 more)");
  await button(till.payment, "Take €2.00").click();
  await button(till.order, "Refund").click();
  await button(till.dialog, "Complaint").click();
  await shots(page, "refund");
  await button(till.dialog, "Refund €1.80").click();
  await expect(till.order).toContainText("Refunded €1.80");

  const paid = (await ordersOf(venue)).filter(({ status }) => status === "closed");
  expect(paid.flatMap(({ tenders }) => tenders)).toMatchObject([
    { method: "card", amountMinor: 1183, tipMinor: 100 },
    { method: "cash", amountMinor: 200, roundingMinor: 20, refundedMinor: 180 },
  ]);
});

test("packaging follows a take-away order at its list's prices, until someone changes it", async ({
  page,
  venue,
}) => {
  const items: CatalogItem[] = [
    { id: "ramen", name: { en: "Ramen" }, priceMinor: 1000, packagingItems: [{ itemId: "bowl", qty: 2 }] },
    { id: "bowl", name: { en: "Bowl" }, priceMinor: 50, packagingClass: "container" },
  ];
  const menu = {
    ...DEMO_MENU,
    version: "ramen",
    brands: [{ brand: "house", sections: [{ id: "all", title: { en: "Food" }, items }] }],
  };
  await venue.configure({
    "catalog.local": menu,
    "packaging.enabled": "true",
    "catalog.priceLists": { lists: [{ id: "out", name: "Out", adjustBp: 1000 }] },
    "pricing.bindings": { rules: [{ id: "out", when: { orderType: "take_away" }, priceListId: "out" }] },
  });
  await venue.invoke("set_catalog_cache", {
    brand: "house",
    etag: menu.version,
    payload: JSON.stringify(menu),
  });
  const till = await startShift(page, venue);
  await till.openTakeAway();

  await till.tap("Ramen", "Ramen");
  await till.expectTotal("€24.20");
  await button(await till.controlsOf("Bowl"), "Decrease").click();
  await till.expectTotal("€23.65");
  await till.tap("Ramen");
  await till.expectTotal("€34.65");
  await button(till.order, "Discard order").click();
  await button(page.getByRole("alertdialog"), "Discard order").click();
  await expect(page.getByText("This order was voided.")).toBeVisible();
  expect(await ordersOf(venue)).toMatchObject([{ items: [{ qty: 3 }, { qty: 3, unitPriceMinor: 55 }] }]);
});

test("a closed register takes no payment, and a venue that registers its sales splits no bill", async ({
  page,
  venue,
}) => {
  await venue.configure({
    "fiscal.path": JSON.stringify("manual"),
    "orders.catalogView": "compact",
    "inventory.enabled": "true",
  });
  await venue.submit("inventory.receive", {
    lines: [{ brand: "house", catalogItemId: "croissant", qtyMilli: 12000 }],
  });
  await signIn(page, venue, "manager");
  const till = new Till(page);
  await till.openTakeAway();
  await shots(page, "till-compact");
  await till.tap("Croissant");
  await button(page, "Details of Croissant").click();
  await expect(till.dialog).toContainText("Available11 pc");
  await shots(page, "details");
  await page.keyboard.press("Escape");

  await till.sendAndPay();
  await expect(till.payment).toContainText("The register is closed");
  await expect(button(till.payment, "Take")).toBeDisabled();
  await button(till.payment, "Split").click();
  await expect(page.getByText("Splitting a bill is not available yet")).toBeVisible();
  await expect(page.getByRole("tab")).toHaveCount(0);

  await venue.submit("register.open", { openingFloatMinor: 0 });
  await button(page, "Back").click();
  await button(till.payment, "Take").click();
  await button(till.order, "Record the receipt number").click();
  await till.dialog.getByRole("textbox").fill("A-17");
  await button(till.dialog, "Save").click();
  await expect(till.order).toContainText("Fiscal receipt A-17");
});

test("an item's details give its price under the order's price list", async ({ page, venue }) => {
  await venue.configure({
    "catalog.priceLists": { lists: [{ id: "out", name: "Out", adjustBp: 1000 }] },
    "pricing.bindings": { rules: [{ id: "out", when: { orderType: "take_away" }, priceListId: "out" }] },
  });
  const till = await startShift(page, venue);
  await till.openTakeAway();
  await page.getByRole("searchbox").fill("Coffee beans");
  await button(page, "Details of Coffee beans").click();
  await expect(till.dialog).toContainText("€35.20/kg");
  await expect(till.dialog).toContainText("Price per kg€35.20");
});

test("an order that was divided into checks is paid check by check", async ({ page, venue }) => {
  const till = await startShift(page, venue);
  await till.openTakeAway();
  await till.tap("Tote bag");
  await till.sendAndPay();
  const orderId = (await ordersOf(venue))[0]?.id ?? "";
  await venue.submit("order.split", { orderId, checks: [{ amountMinor: 700 }, { amountMinor: 500 }] });

  await button(till.payment, "Take €7.00").click();
  await expect(button(till.payment, "Check 1")).toContainText("Paid");
  await expect(button(till.payment, "Split")).toHaveCount(0);
  await shots(page, "checks");
  await button(till.payment, "Take €5.00").click();
  await expect(page.getByText("This order is settled.")).toBeVisible();
});

test("what the master refuses of an offline order stays in view until it is discarded", async ({
  page,
  venue,
  pair,
}) => {
  const terminal = await pair("terminal");
  await signIn(page, terminal, "cashier");
  const till = new Till(page);
  await venue.stop();
  await linkBecomes(terminal, "stale");

  await till.openTableOffline("1");
  await till.tap("Espresso");
  await expect(till.line("Queued offline")).toHaveCount(1);

  terminal.freeze();
  await venue.start();
  const emptyMenu = JSON.stringify({ version: "empty", brands: [{ brand: "house", sections: [] }] });
  await venue.invoke("set_catalog_cache", { brand: "house", etag: "empty", payload: emptyMenu });
  terminal.thaw();

  await button(till.order, "Table 1").filter({ hasText: "Rejected" }).click();
  await expect(till.order).toContainText("Some queued items were rejected at sync: ");
  await shots(page, "offline-rejected");
  await button(till.order, "Discard").click();
  await button(page.getByRole("alertdialog"), "Discard").click();
  await expect(till.order).toContainText("No open order");
  expect(await terminal.invoke("list_offline_orders")).toEqual([]);
});

test("guests, a charge and the note follow the order, and voiding it asks what was made", async ({
  page,
  venue,
}) => {
  const cover = {
    id: "cover",
    label: "Cover",
    kind: "charge",
    basis: "fixed_per_guest",
    amountMinor: 150,
    channels: ["dine_in"],
  };
  await venue.configure({ charges: [cover], "inventory.enabled": "true" });
  await venue.submit("inventory.receive", {
    lines: [{ brand: "house", catalogItemId: "fries", qtyMilli: 5000 }],
  });
  const till = await startShift(page, venue, "manager");
  await till.openTable("6", 2);
  await button(till.order, "Increase").click();
  await expect(till.order).toContainText("€1.50 × 3 guests");
  await till.tap("Fries");
  await till.expectTotal("€8.30");

  await button(till.order, "Remove Cover").click();
  await button(till.dialog, "Guest asked").click();
  await button(till.dialog, "Remove").click();
  await till.expectTotal("€3.80");
  await button(till.order, "Order note").click();
  await button(till.dialog, "Birthday").click();
  await button(till.dialog, "Save").click();
  await expect(till.order).toContainText("Birthday");

  await button(till.order, "Send to kitchen").click();
  await button(till.order, "Void order").click();
  await button(till.dialog, "Long wait").click();
  await expect(button(till.dialog, "Void order")).toBeDisabled();
  await till.dialog.getByRole("radio", { name: "Yes" }).click();
  await button(till.dialog, "Void order").click();
  await expect(page.getByText("This order was voided.")).toBeVisible();
  expect(await venue.invoke("inventory_stock")).toMatchObject([{ onHandMilli: 4000 }]);
});

test("the kiosks are paused and resumed from the till", async ({ page, venue, pair }) => {
  await venue.configure({ "kiosk.enabled": "true" });
  await pair("kiosk");
  const bar = await pair("terminal", "Bar till");
  await signIn(page, venue, "cashier");
  // Another till's button follows the pause as it is logged.
  const other = await page.context().newPage();
  await signIn(other, bar, "cashier");
  await button(page, "Kiosks ordering · Pause").click();
  await expect(button(other, "Kiosks paused · Resume")).toBeVisible();
  await button(page, "Kiosks paused · Resume").click();
  await expect(button(page, "Kiosks ordering · Pause")).toBeVisible();
  await expect(button(other, "Kiosks ordering · Pause")).toBeVisible();
});
