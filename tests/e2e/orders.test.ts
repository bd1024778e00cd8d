import type { Page } from "@playwright/test";
import type { OrderView } from "@/native/bindings.gen";
import { choose, press } from "./support/controls.ts";
import { DEMO_IDENTITY } from "./support/demo-venue.ts";
import { expect, shots, signIn, test } from "./support/index.ts";
import { receiveDelivery } from "./support/intake.ts";
import { ringUp } from "./support/sales.ts";
import { button, ordersOf } from "./support/till.ts";

function partsOf(page: Page) {
  return {
    rows: page.getByRole("button", { name: /^#/ }),
    detail: page.getByRole("complementary", { name: "Order" }),
    dialog: page.getByRole("dialog").last(),
  };
}

test.beforeEach(({ venue }) => venue.submit("register.open", { openingFloatMinor: 10000 }));

test("orders are filtered, renamed, resumed and handed over", async ({ page, venue }) => {
  const { waiter, cashier } = venue.staff;
  await ringUp(venue, { items: { espresso: 2 }, paidBy: "card" });
  await ringUp(venue, { tabName: "Rui", items: { fries: 1 }, staffId: waiter.id });
  const atTable = await ringUp(venue, { tableId: "5", items: { shakshuka: 2 }, staffId: cashier.id });
  await signIn(page, venue, "waiter", "/orders");
  const { rows, detail, dialog } = partsOf(page);

  await expect(rows).toHaveCount(3);
  await shots(page, "orders");
  await button(page, "Open").click();
  await expect(rows).toHaveCount(2);
  await button(page, "Mine").click();
  await expect(rows).toHaveText([/Rui.*You.*€3.80 due/]);
  await choose(page, "Server", "Everyone");
  await button(page, "Open").click();
  await page.getByRole("searchbox").fill(`#${atTable.orderNumber}`);
  await expect(rows).toHaveText([/Table 5/]);
  await page.getByRole("searchbox").fill("rui");
  await choose(page, "Period", "Yesterday");
  await expect(page.getByText("No order matches")).toBeVisible();
  await press(page, "Search all time");
  await expect(page.getByRole("heading", { name: "1 order" })).toBeVisible();

  await rows.click();
  await press(detail, "Rename");
  await expect(button(dialog, "Save")).toBeDisabled();
  await dialog.getByRole("textbox").fill(" Rui Costa ");
  await page.keyboard.press("Enter");
  await expect(rows).toHaveText([/Rui Costa/]);
  await press(detail, "Resume");
  await expect(detail.getByRole("status", { name: "Total" })).toHaveText("€3.80");

  await press(page, "Log out");
  await expect(dialog.getByRole("checkbox", { checked: true })).toHaveCount(1);
  await expect(button(dialog, "Hand over 1 order")).toBeDisabled();
  await dialog.getByRole("radio", { name: cashier.name }).click();
  await shots(page, "handover");
  await dialog.getByLabel("Reason").press("Enter");
  await expect(page.getByText("1 order handed over to Chloe Tan")).toBeVisible();
  await expect(page.getByRole("link", { name: "Orders" })).toHaveCount(0);
  expect((await ordersOf(venue))[1]).toMatchObject({ tabName: "Rui Costa", servedByStaffId: cashier.id });
});

test("after the sale: a tip, a return and a reopening, all in the history", async ({ page, venue }) => {
  const sale = await ringUp(venue, { tableId: "3", items: { croissant: 3, espresso: 1 }, paidBy: "card" });
  const other = await ringUp(venue, { items: { fries: 1 }, paidBy: "cash" });
  await signIn(page, venue, "manager", `/orders?order=${sale.id}`);
  const { rows, detail, dialog } = partsOf(page);

  await press(detail, "Tip");
  await expect(button(dialog, "Set tip")).toBeDisabled();
  await page.keyboard.type("2");
  await press(dialog, "Set tip");
  await expect(detail).toContainText("Tip €2.00");
  await press(detail, "Tip");
  await page.keyboard.type("1");
  await expect(button(dialog, "Set tip")).toBeDisabled();
  await press(dialog, "Entered by mistake");
  await press(dialog, "Set tip");

  await press(detail, "Return goods");
  await dialog.getByRole("button", { name: "Increase" }).first().click({ clickCount: 2 });
  await press(dialog, "Faulty");
  await shots(page, "return");
  await dialog.getByLabel("Refund · Card").fill("9");
  await expect(button(dialog, "Return and refund €9.00")).toBeDisabled();
  await dialog.getByLabel("Refund · Card").fill("4");
  await press(dialog, "Return and refund €4.00");
  await expect(detail).toContainText("2 returned");
  await shots(page, "order-detail");

  await detail.getByRole("tab", { name: "History" }).click();
  await expect(detail.getByRole("listitem").filter({ hasText: "→" })).toHaveText([
    /You€0.00 → €2.00$/,
    /You€2.00 → €1.00 · Entered by mistake$/,
  ]);
  await expect(detail.getByRole("listitem").last()).toContainText("€4.00 · Faulty");
  await shots(page, "order-history");

  await rows.filter({ hasText: `#${other.orderNumber}` }).click();
  // The order shown before has a Reopen of its own; wait for the other one to take its place.
  await expect(detail.getByRole("heading", { level: 1 })).toContainText(
    new RegExp(`#${other.orderNumber}(?!\\d)`),
  );
  await press(detail, "Reopen");
  await press(dialog, "Guest asked");
  await press(dialog, "Reopen");
  await expect(button(detail, "Resume")).toBeVisible();
  expect(await ordersOf(venue)).toMatchObject([
    { tenders: [{ tipMinor: 100, refundedMinor: 400 }] },
    { id: other.id, status: "open" },
  ]);
});

test("a platform's order is settled with one payment and no error", async ({ page, venue }) => {
  const about = { externalOrderId: "bikes-1" };
  await receiveDelivery(venue, {
    ...about,
    platform: "bikes",
    ...{ paymentType: "cash_on_delivery", customerName: "Nino", customerPhone: "+351 912 000 111" },
    ...{ totalMinor: 2500, itemsTotalMinor: 2300, feesMinor: 200 },
    items: [{ externalId: "l1", name: "Family box", qty: 2, unitPriceMinor: 1300, modifiers: [] }],
  });
  await venue.submit("external_order.accept", about);
  const terms = { platform: "bikes", capabilities: { customerFeesAccrueTo: "platform" } };
  await venue.store("intake_platform_venues", { "bridge-1": { platforms: [terms] } });
  await signIn(page, venue, "cashier", "/orders");
  const { rows, detail } = partsOf(page);

  await rows.click();
  await expect(detail).toContainText("Not matched to a catalog item");
  await expect(detail).toContainText("which is €3.00 too much");
  await expect(detail).toContainText("Platform feesThe platform’s, by its terms€2.00");
  await expect(button(detail, "Resume")).toHaveCount(0);
  await shots(page, "order-platform");
  await press(detail, "Settle €26.00");
  await expect(page.getByText("The order is settled")).toBeVisible();
  expect(await ordersOf(venue)).toMatchObject([
    { status: "closed", tenders: [{ method: "cash", amountMinor: 2600 }] },
  ]);
});

test("a payment of an earlier day is not refunded, but goes back with the goods", async ({ page, venue }) => {
  // These two zones are 25 hours apart, so the sale is on another business day afterwards.
  const zone = (timezone: string) =>
    venue.configure({ "venue.timezone": timezone, "venue.local": { ...DEMO_IDENTITY, timezone } });
  await zone("Pacific/Pago_Pago");
  const sale = await ringUp(venue, { items: { espresso: 2 }, paidBy: "card" });
  await zone("Pacific/Kiritimati");
  await signIn(page, venue, "manager", `/orders?order=${sale.id}`);
  const { detail, dialog } = partsOf(page);

  await expect(detail).toContainText("refunded only on the business day they were taken");
  await expect(button(detail, "Refund")).toHaveCount(0);
  await shots(page, "order-earlier-day");
  await press(detail, "Return goods");
  await dialog.getByRole("button", { name: "Increase" }).first().click();
  await press(dialog, "Faulty");
  await press(dialog, "Return and refund €1.80");
  await expect(detail).toContainText("1 returned");
  const returned = await venue.invoke<OrderView>("get_order", { orderId: sale.id });
  expect(returned.tenders).toMatchObject([{ refundedMinor: 180 }]);
});

test("under a fiscal device that rings cash only, a card-paid order owes no fiscal receipt", async ({
  page,
  venue,
}) => {
  // No device on a cable here: the cash stays unrung, as one whose printer was out of paper.
  await venue.configure({
    "venue.local": { ...DEMO_IDENTITY, country: "GE" },
    "venue.country": "GE",
    "fiscal.path": '"daisy"',
  });
  const byCard = await ringUp(venue, { tabName: "Card", items: { espresso: 1 }, paidBy: "card" });
  const inCash = await ringUp(venue, { tabName: "Cash", items: { espresso: 1 }, paidBy: "cash" });
  expect(byCard.tenders[0]?.fiscalPath).toBe("daisy");
  await signIn(page, venue, "manager", "/orders");
  const { rows, detail } = partsOf(page);
  await expect(rows).toHaveCount(2);
  await expect(rows.filter({ hasText: "Cash" })).toContainText("No fiscal receipt");
  await expect(rows.filter({ hasText: "Card" })).not.toContainText("No fiscal receipt");
  await shots(page, "orders-fiscal-card");

  await rows.filter({ hasText: "Card" }).click();
  await expect(detail).toContainText(`#${byCard.orderNumber}`);
  await expect(detail).not.toContainText("No fiscal receipt recorded");
  await rows.filter({ hasText: "Cash" }).click();
  await expect(detail).toContainText(`#${inCash.orderNumber}`);
  await expect(detail).toContainText("No fiscal receipt recorded");
});
