import type { Page } from "@playwright/test";
import type { CloseQueueRow } from "@/native/bindings.gen";
import { press } from "./support/controls.ts";
import { expect, shots, signIn, test } from "./support/index.ts";
import { ringUp } from "./support/sales.ts";
import { button, ordersOf, Till } from "./support/till.ts";

const goTo = (page: Page, screen: string) => page.getByRole("link", { name: screen }).click();

/** The figure beside a label. */
const figure = (page: Page, label: string) => page.locator(`dt:text-is("${label}") + dd`).last();

test("a whole shift: open, sell, discount, split, pay, refund, count and close", async ({ page, venue }) => {
  await venue.configure({ "approvals.discountThresholdMinor": "0" });
  await signIn(page, venue, "cashier", "/register");
  const till = new Till(page);
  const { dialog } = till;
  const approve = () => till.approveAs(venue.staff.manager);

  await expect(page.getByText("Start a session")).toBeVisible();
  await page.keyboard.type("100");
  await shots(page, "register-closed");
  await press(page, "Open register");
  await expect(page.getByRole("link", { name: "Register" })).toContainText("Open");

  await goTo(page, "Order entry");
  await till.openTable("4", 2);
  await till.tap("Grilled sardines", "Flat white");
  await button(dialog, "Large").click();
  await button(dialog, "Add to order").click();
  await till.expectTotal("€18.10");
  await button(till.order.locator("footer"), "Discount").click();
  await page.keyboard.type("20");
  await press(dialog, "Regular guest");
  await press(dialog, "Apply discount");
  await approve();
  await till.expectTotal("€14.48");

  await till.sendAndPay();
  await press(till.payment, "Split");
  await press(page, "Split 2 ways");
  await till.expectTotal("€7.24");
  await press(till.payment, "€10.00");
  await button(till.payment, "Take €10.00").click();
  await expect(page.getByRole("status", { name: "Change due" })).toContainText("€2.76");
  await button(till.payment, "Card").click();
  await button(till.payment, "Take €7.24").click();
  await expect(page.getByText("This order is settled.")).toBeVisible();

  await goTo(page, "Orders");
  const paidInCash = page.getByRole("button", { name: /^#\d+-1 Table 4 Closed/ });
  await paidInCash.click();
  await press(page, "Refund €7.24");
  await page.keyboard.type("2");
  await press(dialog, "Complaint");
  await press(dialog, "Refund €2.00");
  await approve();
  await expect(paidInCash).toContainText("€2.00 refunded");
  await shots(page, "orders-split");

  await goTo(page, "Register");
  await expect(figure(page, "Expected")).toHaveText("€105.24");
  await press(page, "Close register");
  await expect(dialog).toContainText("Count all the cash");
  await page.keyboard.type("104");
  await shots(page, "close-count");
  await press(dialog, "Continue");
  await expect(dialog).toContainText("€1.24 short");
  await shots(page, "close-reconcile");
  await press(dialog, "Recount");
  await page.keyboard.press("Backspace");
  await page.keyboard.type("5.24");
  await press(dialog, "Continue");
  await press(dialog, "Continue");
  await press(dialog, "Close register");
  await expect(dialog).toContainText("The register is closed");
  await expect(dialog).toContainText("Balanced");
  // Nothing here prints reports, and the notice says so and where to set a printer up.
  const notice = page.locator("[data-sonner-toast]").filter({ hasText: "its Z copy could not be printed" });
  await expect(notice).toContainText("No printer on this device is set up for reports or receipts.");
  await expect(notice).toContainText("Settings → Printers");
  await shots(page, "close-done");

  const queuedCloses = async () =>
    (await venue.invoke<CloseQueueRow[]>("close_queue_list")).map(({ payload }) => JSON.parse(payload));
  await expect.poll(queuedCloses).toMatchObject([
    {
      currency: "EUR",
      discountsMinor: 362,
      payments: expect.arrayContaining([expect.objectContaining({ method: "card", amountMinor: 724 })]),
    },
  ]);
  await expect(button(dialog, "Day report")).toHaveCount(0);
});

test("cash moves, a return lowers what is expected, and open orders are answered for", async ({
  page,
  venue,
}) => {
  await venue.configure({ "fiscal.path": JSON.stringify("manual") });
  await venue.submit("register.open", { openingFloatMinor: 10000 });
  const sale = await ringUp(venue, { items: { espresso: 2 }, paidBy: "cash" });
  await ringUp(venue, { tabName: "Rui", items: { fries: 1 } });
  await ringUp(venue, { tableId: "2", items: { shakshuka: 1 } });
  await signIn(page, venue, "manager", "/register");
  const dialog = page.getByRole("dialog").last();

  await press(page, "Drop cash");
  await page.keyboard.type("20");
  await expect(button(dialog, "Drop cash")).toBeDisabled();
  await press(dialog, "Tips paid out");
  await shots(page, "register-drop");
  await press(dialog, "Drop cash");
  await expect(figure(page, "Expected")).toHaveText("€83.60");
  await press(page, "Open drawer");
  await press(dialog, "Making change");
  await press(dialog, "Open drawer");
  await expect(page.getByText("This device has no cash drawer")).toBeVisible();
  await expect(page.getByRole("region", { name: "Movements" })).toContainText(/Making change.*Marco Silva—/);

  await venue.submit("return.apply", {
    orderId: sale.id,
    lines: sale.items.map(({ id }) => ({ orderItemId: id, qtyMilli: 1000, restock: false })),
    refunds: sale.tenders.map(({ id }) => ({ originalTenderId: id, amountMinor: 180 })),
    reason: "Cold",
  });
  await expect(figure(page, "Expected")).toHaveText("€81.80");
  await shots(page, "register");

  await press(page, "Close register");
  await expect(dialog).toContainText("Outstanding on 2 orders€13.60");
  await expect(button(dialog, "Continue")).toBeDisabled();
  await shots(page, "close-open-orders");
  await dialog.getByText("Rui").locator("../..").getByRole("button").click();
  await press(dialog, "Left without paying");
  await press(dialog, "Write off");
  await dialog.getByLabel("Why do they stay open?").fill("Still eating");
  await expect(dialog).toContainText("Outstanding on 1 order€9.80");
  await press(dialog, "Continue");
  await page.keyboard.type("82");
  await press(dialog, "Continue");
  await press(dialog, "Continue");
  await expect(button(dialog, "Close register")).toBeDisabled();
  await dialog.getByLabel("Z reference").fill("Z-0042");
  await press(dialog, "Close register");
  await press(dialog, "Day report");
  await expect(page).toHaveURL(/reports\?date=/);
  await goTo(page, "Register");
  await shots(page, "register-last");

  await venue.submit("register.open", { openingFloatMinor: 5000 });
  await page.getByRole("tab", { name: "History" }).click();
  await expect(page.locator("tbody tr")).toHaveText([/#2.*Open€50.00/, /#1.*€100.00€82.00€0.20 overZ-0042/]);
  await shots(page, "register-history");
  expect((await ordersOf(venue)).map(({ status }) => status)).toEqual(["closed", "written_off", "open"]);
});

test("a session of an earlier day is warned of, and the back office's answer is in the history", async ({
  page,
  venue,
}) => {
  await venue.store("sync_adapter", "orvo");
  await venue.configure({ "venue.timezone": "Pacific/Pago_Pago" });
  const { events } = await venue.submit("register.open", { openingFloatMinor: 0 });
  const businessDate = events[0]?.businessDate;
  await venue.invoke("close_queue_put", { businessDate, payload: "{}" });
  const [queued] = await venue.invoke<CloseQueueRow[]>("close_queue_list");
  const answer = { outcome: "rejected", detail: "PERIOD_CLOSED: November" };
  await venue.invoke("close_queue_record_attempt", { businessDate, revision: queued?.revision, ...answer });
  // These two zones are 25 hours apart.
  await venue.configure({ "venue.timezone": "Pacific/Kiritimati" });
  await signIn(page, venue, "manager", "/register");

  await expect(page.getByText("an earlier business day")).toBeVisible();
  await page.getByRole("tab", { name: "History" }).click();
  await expect(page.locator("tbody tr")).toContainText(
    "RejectedThat accounting period is already closed — November",
  );
  await shots(page, "register-backoffice");

  // The back office's page and the day's report say its answer in the same words, here in French.
  await venue.configure({ locale: { uiLanguage: "fr" } });
  await page.goto(page.url().replace(/\/register.*/, "/settings/backoffice"));
  const said = "Cette période comptable est déjà clôturée — November";
  await expect(page.getByText(said)).toBeVisible();
  await expect(page.getByText("PERIOD_CLOSED: November")).toHaveCount(0);
  await shots(page, "backoffice-close-refused-fr");
});

test("the register's hints give their examples as the venue writes amounts", async ({ page, venue }) => {
  await venue.configure({ locale: { uiLanguage: "de" } });
  await signIn(page, venue, "cashier", "/register");
  await expect(page.getByText("mit dem die Kassenlade beginnt, zum Beispiel 100.00.")).toBeVisible();

  await venue.configure({ locale: { uiLanguage: "de", currency: { decimalSeparator: "comma" } } });
  await signIn(page, venue, "cashier", "/register");
  await expect(page.getByText("mit dem die Kassenlade beginnt, zum Beispiel 100,00.")).toBeVisible();
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await press(page, "Kasse schließen");
  const dialog = page.getByRole("dialog");
  await expect(dialog).toContainText("Anfangsbestand eingeschlossen, zum Beispiel 245,50.");
  await expect(button(dialog, ",")).toBeVisible();
});
