// Tax invoices and waybills raised in the browser on a Georgian master, issued at a stand-in of the revenue
// service over HTTPS, followed to what the buyer did, and carried across a power cut at the worst moment.

import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import type { B2bDocumentRow } from "@/native/bindings.gen";
import { type RevenueService, startRevenueService } from "../support/revenue-service/index.ts";
import { choose } from "./support/controls.ts";
import { DEMO_IDENTITY, type DemoVenue, expect, open, shots, signIn, test } from "./support/index.ts";
import { ringUp } from "./support/sales.ts";
import { wordsOf } from "./support/texts.ts";
import { button, Till } from "./support/till.ts";

const SELLER = { su: "aurora:206322102", sp: "rs-pass-90417", unId: "731", tin: "206322102" };
const BUYER = {
  tin: "404123456",
  name: "Vake Supplies LLC",
  address: "5 Chavchavadze Ave, Tbilisi",
  vat: true,
};

async function georgianVenue(venue: DemoVenue, service: RevenueService) {
  venue.outsideReach = service.hostOptions;
  await venue.stop();
  await venue.start();
  await venue.configure({
    "venue.local": { ...DEMO_IDENTITY, country: "GE", currency: "GEL", timezone: "Asia/Tbilisi" },
    "venue.country": "GE",
    "venue.currency": "GEL",
    "venue.timezone": "Asia/Tbilisi",
    "b2b.enabled": "true",
    "b2b.waybillDefaults": { waybillType: 2, transId: 3, startAddress: "12 Rustaveli Ave, Tbilisi" },
  });
  await venue.store("b2b_credential", JSON.stringify(SELLER));
  service.state.users.push(SELLER);
  service.state.taxpayers.set(BUYER.tin, BUYER);
  await venue.submit("register.open", { openingFloatMinor: 10000 });
}

const takeAway = (venue: DemoVenue, paid: boolean) =>
  ringUp(venue, { items: { espresso: 2, croissant: 1 }, ...(paid && { paidBy: "card" as const }) });

const documentsOf = (venue: DemoVenue, orderId: string) =>
  venue.invoke<B2bDocumentRow[]>("b2b_documents_for_order", { orderId });

/** Queues a document of one espresso for the order, as a sheet would, sold to the known buyer. */
function queueDocument(
  venue: DemoVenue,
  kind: "invoice" | "waybill",
  order: { id: string; businessDate: string },
  requestedBy = venue.staff.manager.id,
) {
  const { id: orderId, businessDate } = order;
  return venue.invoke("b2b_enqueue", {
    request: {
      kind,
      orderId,
      customerId: null,
      buyerTin: BUYER.tin,
      buyerName: BUYER.name,
      buyerVerified: true,
      businessDate,
      draft: JSON.stringify({
        kind,
        currency: "GEL",
        currencyDigits: 2,
        buyerTin: BUYER.tin,
        buyerName: BUYER.name,
        ...(kind === "invoice"
          ? { operationDate: businessDate, transType: 8 }
          : { waybillType: 3, transId: 3, startAddress: "A", endAddress: "B", beginDate: businessDate }),
        lines: [
          {
            name: "Espresso",
            code: "espresso",
            unitId: 1,
            quantityMilli: 1000,
            unitPrice: 500,
            amount: 500,
            vatType: 0,
          },
        ],
        grossTotal: 500,
      }),
      grossTotal: 500,
      prevDocumentId: null,
      requestedBy,
    },
  });
}

/** The buyer as a customer of the venue, and a closed order of theirs. */
async function buyersClosedOrder(venue: DemoVenue) {
  await venue.configure({ "customers.enabled": "true" });
  const { events } = await venue.submit("customer.create", {
    fields: { kind: "company", displayName: "Vake Supplies", legalName: BUYER.name, idNumber: BUYER.tin },
  });
  const customerId = (events[0] as { payload: { customerId: string } }).payload.customerId;
  const closed = await ringUp(venue, { items: { espresso: 1 }, customerId, paidBy: "card" });
  return { customerId, closed };
}

function watchConsole(page: Page): string[] {
  const lines: string[] = [];
  page.on("console", (message) => lines.push(message.text()));
  return lines;
}

async function documentsTab(page: Page, venue: DemoVenue, orderId: string) {
  await signIn(page, venue, "manager", `/orders?order=${orderId}`);
  const detail = page.getByRole("complementary", { name: "Order" });
  await detail.getByRole("tab", { name: "Revenue Service" }).click();
  return detail;
}

test.describe("tax documents", () => {
  let service: RevenueService;
  let dir: string;
  test.beforeEach(async () => {
    dir = mkdtempSync(join(tmpdir(), "revenue-service-"));
    service = await startRevenueService(dir);
  });
  test.afterEach(async () => {
    await service.stop();
    rmSync(dir, { recursive: true, force: true });
  });

  test("an invoice and a waybill are queued, drafted and issued at the service, then reconciled", async ({
    page,
    venue,
  }) => {
    test.setTimeout(120_000);
    await georgianVenue(venue, service);
    const console = watchConsole(page);
    const closed = await takeAway(venue, true);
    const open = await takeAway(venue, false);

    const detail = await documentsTab(page, venue, closed.id);
    // The tab carries the authority's mark.
    await expect(
      detail.getByRole("tab", { name: "Revenue Service Revenue Service of Georgia" }),
    ).toBeVisible();
    await expect(detail.getByTitle("Revenue Service of Georgia")).toBeVisible();
    await button(detail, "Tax invoice").click();
    const sheet = page.getByRole("dialog", { name: "Tax invoice" });
    await sheet.getByLabel("Buyer's taxpayer number").fill("404 123 456");
    await expect(sheet.getByLabel("Buyer's taxpayer number")).toHaveValue("404123456");
    await button(sheet, "Look up").click();
    await expect(sheet.getByLabel("Buyer's registered name")).toHaveValue(BUYER.name);
    await expect(sheet.getByText("Verified with the Revenue Service")).toBeVisible();
    await expect(sheet.getByText("VAT payer", { exact: true })).toBeVisible();
    await shots(page, "tax-invoice-sheet");
    await button(sheet, "Issue tax invoice").click();
    await expect(sheet).toBeHidden();
    await expect(detail.getByText(/^Tax invoice № EA-\d+$/u)).toBeVisible({ timeout: 20_000 });
    await expect(detail.getByText("Issued", { exact: true })).toBeVisible();
    const [invoice] = [...service.state.invoices.values()];
    expect(invoice).toMatchObject({
      state: "active",
      record: { TIN_BUYER: BUYER.tin, TIN_SELLER: SELLER.tin },
    });
    await expect(detail.getByText("Saved as a draft at the Revenue Service")).toBeVisible();
    await shots(page, "tax-documents-order-tab");

    await page.goto(`${venue.url}/orders?order=${open.id}`);
    await detail.getByRole("tab", { name: "Revenue Service" }).click();
    await expect(detail.getByText("A tax invoice can be issued once the order is closed.")).toBeVisible();
    await button(detail, "Waybill").click();
    const waybillSheet = page.getByRole("dialog", { name: "Waybill" });
    await expect(waybillSheet.getByLabel("Start address")).toHaveValue("12 Rustaveli Ave, Tbilisi");
    await waybillSheet.getByLabel("Buyer's taxpayer number").fill(BUYER.tin);
    await waybillSheet.getByLabel("Destination address").fill(BUYER.address);
    await shots(page, "waybill-sheet");
    await button(waybillSheet, "Issue waybill").click();
    await expect(detail.getByText(/^Waybill № 0\d+$/u)).toBeVisible({ timeout: 20_000 });
    const [waybill] = [...service.state.waybills.values()];
    expect(waybill).toMatchObject({ status: 1 });
    // Georgia's calendar, not the UTC one.
    const today = new Intl.DateTimeFormat("en-CA", { timeZone: "Asia/Tbilisi" }).format(new Date());
    expect(waybill?.record).toMatchObject({ BEGIN_DATE: today, START_ADDRESS: "12 Rustaveli Ave, Tbilisi" });

    // The buyer refuses the invoice and confirms the waybill; the next pass finds out.
    if (invoice) invoice.buyerAction = -1;
    if (waybill) waybill.confirmed = true;
    await page.goto(`${venue.url}/settings/b2b`);
    const ledger = page.getByRole("main");
    await expect(ledger.getByText("Refused by buyer", { exact: true })).toBeVisible({ timeout: 20_000 });
    await expect(ledger.getByText("Confirmed by buyer", { exact: true })).toBeVisible();
    await shots(page, "revenue-service-page");

    // The venue cancels the waybill at the service, and the pass that follows finds it cancelled there.
    const waybillEntry = ledger.getByRole("listitem").filter({ hasText: /^Waybill/u });
    await button(waybillEntry, "Request cancellation").click();
    await button(page.getByRole("alertdialog"), "Request cancellation").click();
    await expect(waybillEntry.getByText("Cancelled", { exact: true })).toBeVisible({ timeout: 20_000 });
    expect(waybill?.status).toBe(-2);
    const history = await venue.invoke<{ act: string; status: string }[]>("b2b_history_for_order", {
      orderId: open.id,
    });
    expect(history.map(({ act, status }) => `${act}:${status}`)).toEqual([
      "requested:queued",
      "drafted:drafted",
      "issued:sent",
      "reconciled:confirmed",
      "cancel_requested:cancel_requested",
      "reconciled:cancelled",
    ]);

    expect((await documentsOf(venue, closed.id)).map(({ status }) => status)).toEqual(["refused"]);
    expect((await documentsOf(venue, open.id)).map(({ status }) => status)).toEqual(["cancelled"]);
    expect(service.state.done("/Invoice/SaveInvoice")).toBe(1);
    expect(service.state.done("/Invoice/ActivateInvoice")).toBe(1);
    expect(service.state.done("send_waybill")).toBe(1);
    expect(console.join("\n")).not.toContain(SELLER.sp);
    expect(readFileSync(`${venue.dataDir}/pos-storage.json`, "utf8")).not.toContain(SELLER.sp);
  });

  test("what the service answered is said as its words, in German, and this system's own sentences translated", async ({
    page,
    venue,
  }) => {
    await georgianVenue(venue, service);
    await venue.configure({ locale: { uiLanguage: "de" } });
    const closed = await takeAway(venue, true);
    service.state.script("/Invoice/SaveInvoice", { code: -1003 });
    service.state.script("save_waybill", { status: 500, body: "maintenance" });
    await queueDocument(venue, "invoice", closed);
    await queueDocument(venue, "waybill", closed);
    await signIn(page, venue, "manager", "/settings/b2b");
    const entry = (kind: RegExp) => page.getByRole("main").getByRole("listitem").filter({ hasText: kind });
    await expect(entry(/^Steuerrechnung/u)).toContainText(
      "Die Steuerverwaltung antwortete: „the buyer's taxpayer number is not registered“",
      { timeout: 20_000 },
    );
    await expect(entry(/^Lieferschein/u)).toContainText(
      "Die Steuerverwaltung antwortete mit einem Fehler (HTTP 500).",
      { timeout: 20_000 },
    );
    await expect(page.getByRole("main")).not.toContainText("calling save_waybill");
    await entry(/^Lieferschein/u).scrollIntoViewIfNeeded();
    await shots(page, "tax-documents-service-said");
    // The stored failure stays as it came, for the log and for whoever reads the ledger's data.
    expect((await documentsOf(venue, closed.id)).map(({ lastError }) => lastError).sort()).toEqual([
      "HTTP 500 calling save_waybill: maintenance",
      "the buyer's taxpayer number is not registered",
    ]);

    // The order's own tab and its history say the same.
    await signIn(page, venue, "manager", `/orders?order=${closed.id}`);
    const detail = page.getByRole("complementary", { name: "Bestellung" });
    await detail.getByRole("tab", { name: "Steuerverwaltung" }).click();
    await expect(detail).toContainText("Die Steuerverwaltung antwortete mit einem Fehler (HTTP 500).");
    await expect(detail).toContainText(
      "Die Steuerverwaltung antwortete: „the buyer's taxpayer number is not registered“",
    );
    await expect(detail).not.toContainText("calling save_waybill");
  });

  test("on a phone the order's Revenue Service tab and a refund stay within the screen, in Arabic too", async ({
    page,
    venue,
  }) => {
    await georgianVenue(venue, service);
    const closed = await takeAway(venue, true);
    const tender = closed.tenders[0]?.id ?? "";
    await venue.submit("refund.apply", { originalTenderId: tender, amountMinor: 520, reason: "cold coffee" });
    await page.setViewportSize({ width: 390, height: 844 });
    const overhang = () => page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);

    const detail = await documentsTab(page, venue, closed.id);
    await expect(detail.getByRole("tab", { name: "Revenue Service", selected: true })).toBeVisible();
    expect(await overhang()).toBeLessThanOrEqual(0);
    await shots(page, "tax-documents-phone-tab");

    await detail.getByRole("tab", { name: "Details" }).click();
    await expect(detail.getByText(/5\.20/).first()).toBeVisible();
    expect(await overhang()).toBeLessThanOrEqual(0);
    await shots(page, "tax-documents-phone-refund");

    await venue.configure({ locale: { uiLanguage: "ar" } });
    await page.reload();
    await expect(page.locator("html")).toHaveAttribute("dir", "rtl");
    await page.getByRole("complementary").getByRole("tab").last().click();
    expect(await overhang()).toBeLessThanOrEqual(0);
    const rail = await page.getByRole("complementary").getByRole("tablist").boundingBox();
    expect(rail?.x ?? -1).toBeGreaterThanOrEqual(0);
    expect((rail?.x ?? 0) + (rail?.width ?? 0)).toBeLessThanOrEqual(390);
    await shots(page, "tax-documents-phone-tab-ar");

    for (const language of ["de", "fr"]) {
      await venue.configure({ locale: { uiLanguage: language } });
      await page.reload();
      await expect(page.locator("html")).toHaveAttribute("lang", new RegExp(`^${language}`));
      await page.getByRole("complementary").getByRole("tab").last().click();
      expect(await overhang(), language).toBeLessThanOrEqual(0);
      await shots(page, `tax-documents-phone-tab-${language}`);
    }
  });

  test("withdrawing a drafted invoice deletes it at the service first", async ({ page, venue }) => {
    await georgianVenue(venue, service);
    const closed = await takeAway(venue, true);
    // The service is busy when asked to issue: the draft stays saved there.
    service.state.script("/Invoice/ActivateInvoice", { code: -7 });
    await queueDocument(venue, "invoice", closed);
    await signIn(page, venue, "manager", "/settings/b2b");
    const entry = page
      .getByRole("main")
      .getByRole("listitem")
      .filter({ hasText: /^Tax invoice/u });
    await expect(entry.getByText("Draft saved", { exact: true })).toBeVisible({ timeout: 20_000 });
    await expect(
      entry.getByText("The Revenue Service said: “the service is busy, try again later”", { exact: true }),
    ).toBeVisible();
    await button(entry, "Withdraw").click();
    await button(page.getByRole("alertdialog"), "Withdraw").click();
    await expect(entry.getByText("Cancelled", { exact: true })).toBeVisible();
    // Who withdrew it is no failure to show under it, nor an identifier.
    await expect(entry).not.toContainText("cancelled by");
    const [invoice] = [...service.state.invoices.values()];
    expect(invoice?.state).toBe("deleted");
    const [row] = await documentsOf(venue, closed.id);
    expect(row).toMatchObject({ status: "cancelled", lastError: `cancelled by ${venue.staff.manager.id}` });
  });

  test("a withdrawal that the service refuses is said on the document's own row, in German, and changes nothing", async ({
    page,
    venue,
  }) => {
    await georgianVenue(venue, service);
    await venue.configure({ locale: { uiLanguage: "de" } });
    const closed = await takeAway(venue, true);
    service.state.script("/Invoice/ActivateInvoice", { code: -7 });
    await queueDocument(venue, "invoice", closed);
    await signIn(page, venue, "manager", "/settings/b2b");
    const entry = page
      .getByRole("main")
      .getByRole("listitem")
      .filter({ hasText: /^Steuerrechnung/u });
    await expect(entry.getByText("Entwurf gespeichert", { exact: true })).toBeVisible({ timeout: 20_000 });
    service.state.script("/Invoice/DeleteInvoice", { code: -2001 });
    await button(entry, "Zurückziehen").click();
    await button(page.getByRole("alertdialog"), "Zurückziehen").click();
    await expect(entry.getByRole("alert")).toHaveText(
      "Die Steuerverwaltung antwortete: „the invoice cannot be changed in its present state“",
    );
    await expect(
      page.getByRole("region", { name: /Benachrichtigungen|Notifications/ }).locator("[data-sonner-toast]"),
    ).toHaveCount(0);
    await entry.scrollIntoViewIfNeeded();
    await shots(page, "tax-documents-withdraw-refused");
    const [row] = await documentsOf(venue, closed.id);
    expect(row?.status).toBe("drafted");
    expect([...service.state.invoices.values()][0]?.state).not.toBe("deleted");
  });

  test("after a power cut between the service's acceptance and the mark, nothing is issued twice", async ({
    page,
    venue,
  }) => {
    test.setTimeout(150_000);
    await georgianVenue(venue, service);
    const first = await takeAway(venue, true);
    const second = await takeAway(venue, false);
    // The service does the work and its answers are still on the way when the power goes.
    service.state.script("/Invoice/ActivateInvoice", "held");
    service.state.script("send_waybill", "held");
    await queueDocument(venue, "invoice", first);
    await queueDocument(venue, "waybill", second);
    await signIn(page, venue, "manager", "/settings/b2b");
    await expect
      .poll(() => service.state.done("/Invoice/ActivateInvoice") + service.state.done("send_waybill"), {
        timeout: 60_000,
      })
      .toBe(2);
    await page.close();
    await venue.stop("SIGKILL");
    await venue.start();

    const again = await page.context().newPage();
    await signIn(again, venue, "manager", "/settings/b2b");
    await expect
      .poll(async () => (await documentsOf(venue, first.id))[0]?.status, { timeout: 20_000 })
      .toBe("activated");
    await expect
      .poll(async () => (await documentsOf(venue, second.id))[0]?.status, { timeout: 20_000 })
      .toBe("sent");
    const [invoice] = [...service.state.invoices.values()];
    const [waybill] = [...service.state.waybills.values()];
    expect((await documentsOf(venue, first.id))[0]?.rsgeNumber).toBe(invoice?.number);
    expect((await documentsOf(venue, second.id))[0]?.rsgeNumber).toBe(waybill?.number);
    // The invoice was asked again under its transaction id and answered the first result; the waybill was read
    // at the service and never sent a second time.
    expect(service.state.ledger.filter(({ operation }) => operation === "/Invoice/ActivateInvoice")).toEqual([
      expect.objectContaining({ outcome: "done", transactionId: `invoice:${first.id}:0` }),
      expect.objectContaining({ outcome: "repeated", transactionId: `invoice:${first.id}:0` }),
    ]);
    expect(service.state.ledger.filter(({ operation }) => operation === "send_waybill")).toEqual([
      expect.objectContaining({ outcome: "done" }),
    ]);
  });

  test("documents are issued with nobody signed in and the window out of sight", async ({ page, venue }) => {
    test.setTimeout(90_000);
    await georgianVenue(venue, service);
    const order = await takeAway(venue, true);
    await open(page, venue);
    await expect(page.getByRole("button", { name: /Olivia Hart/u })).toBeVisible();
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "hidden" });
      Object.defineProperty(document, "hidden", { value: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await queueDocument(venue, "invoice", order, "");
    await page.evaluate(() => window.dispatchEvent(new Event("online")));
    await expect
      .poll(async () => (await documentsOf(venue, order.id))[0]?.status, { timeout: 30_000 })
      .toBe("activated");
    expect(service.state.done("/Invoice/ActivateInvoice")).toBe(1);
  });

  test("the module asks for an account, and the till, the receipt and the customer show the documents", async ({
    page,
    venue,
  }) => {
    await georgianVenue(venue, service);
    // Stored but not yet tested: the module is on but not configured, and nothing is sent.
    await venue.store("b2b_credential", JSON.stringify({ su: SELLER.su, sp: SELLER.sp }));
    await signIn(page, venue, "manager", "/settings/modules");
    await expect(page.getByText("No Revenue Service account yet")).toBeVisible();
    await expect(page.getByText("Tax authority", { exact: true })).toBeVisible();
    await shots(page, "revenue-service-module");

    await page.goto(`${venue.url}/settings/b2b`);
    await expect(page.getByText("Stored, not tested")).toBeVisible();
    await button(page.getByRole("main"), "Test").click();
    await expect(page.getByText(/^Accepted · TIN 206322102 · invoices OK · /u)).toBeVisible();
    await expect(page.getByText("Configured", { exact: true })).toBeVisible();
    expect(JSON.parse(String(await venue.stored("b2b_credential")))).toEqual(SELLER);
    // The start address of every waybill is written when its field is left.
    const start = page.getByRole("main").getByLabel("Start address");
    await start.fill("  7 Abashidze St, Tbilisi ");
    await start.blur();
    await expect
      .poll(async () => JSON.parse(String(await venue.setting("b2b.waybillDefaults"))))
      .toEqual({ waybillType: 2, transId: 3, startAddress: "7 Abashidze St, Tbilisi" });

    const { closed } = await buyersClosedOrder(venue);
    await page.goto(`${venue.url}/orders?order=${closed.id}`);
    const detail = page.getByRole("complementary", { name: "Order" });
    await button(detail, "Receipt").click();
    const receipt = page.getByRole("dialog", { name: /Receipt/u });
    await button(receipt, "Tax invoice").click();
    const sheet = page.getByRole("dialog", { name: "Tax invoice" });
    // The buyer comes from the order's customer.
    await expect(sheet.getByLabel("Buyer's taxpayer number")).toHaveValue(BUYER.tin);
    await expect(sheet.getByLabel("Buyer's registered name")).toHaveValue(BUYER.name);
    await shots(page, "receipt-tax-invoice");
    await button(sheet, "Issue tax invoice").click();
    await expect
      .poll(async () => (await documentsOf(venue, closed.id))[0]?.status, { timeout: 20_000 })
      .toBe("activated");

    await page.goto(`${venue.url}/customers`);
    await page.getByText("Vake Supplies").first().click();
    const documents = page.getByRole("dialog").getByRole("region", { name: "Tax documents" });
    await expect(documents.getByText(/^Tax invoice № EA-\d+$/u)).toBeVisible();
    await shots(page, "customer-tax-documents");

    await page.goto(`${venue.url}/`);
    const till = new Till(page);
    await till.openTakeAway();
    await till.tap("Espresso");
    await button(till.order, "Waybill").click();
    const waybillSheet = page.getByRole("dialog", { name: "Waybill" });
    await waybillSheet.getByLabel("Destination address").fill(BUYER.address);
    await button(waybillSheet, "Issue waybill").click();
    await expect(till.order).toContainText(/Waybill № 0\d+\s*Sent/u, { timeout: 20_000 });
    await shots(page, "till-waybill-chip");
  });

  test("a service user is made with the venue's main login, which stays nowhere, and is forgotten again", async ({
    page,
    venue,
  }) => {
    await georgianVenue(venue, service);
    await venue.store("b2b_credential", "");
    const main = { su: "aurora", sp: "main-pass-3391", unId: SELLER.unId, tin: SELLER.tin, main: true };
    service.state.users.push(main);
    await signIn(page, venue, "manager", "/settings/b2b");
    const account = page.getByRole("main");
    await expect(account.getByText("No service user yet")).toBeVisible();

    await button(account, "Create one for me").click();
    const dialog = page.getByRole("dialog", { name: "Create a service user" });
    await dialog.getByLabel("Main login").fill(main.su);
    await dialog.getByLabel("Main password").fill(main.sp);
    await dialog.getByLabel("New service user name").fill("aurora:206322102 ");
    await dialog.getByLabel("New service user password").fill("till-pass-5120");
    // A service that cannot be reached is said in the dialog, which keeps what was typed, under no notice.
    const unreached = {
      status: "error",
      error: { kind: "internal", message: "Failed to connect to 127.0.0.1" },
    };
    await page.route("**/invoke/b2b_http*", (route) => route.fulfill({ json: unreached }));
    await button(dialog, "Create").click();
    await expect(dialog.getByRole("alert")).toHaveText(
      "The Revenue Service could not be reached. Check this device's connection to the internet.",
    );
    await expect(page.locator("[data-sonner-toast]")).toHaveCount(0);
    await expect(dialog.getByLabel("Main login")).toHaveValue(main.su);
    await expect(dialog.getByLabel("Main password")).toHaveValue(main.sp);
    await expect(dialog.getByLabel("New service user name")).toHaveValue("aurora:206322102 ");
    await shots(page, "revenue-service-create-unreached");
    await page.unroute("**/invoke/b2b_http*");
    // A main password that the service does not take makes nobody, where it was said to be created and stored.
    await dialog.getByLabel("Main password").fill("main-pass-3390");
    await button(dialog, "Create").click();
    await expect(dialog.getByRole("alert")).toHaveText(
      "The Revenue Service did not accept the main login and password, and made no service user.",
    );
    expect(await venue.stored("b2b_credential")).toBe("");
    await dialog.getByLabel("Main password").fill(main.sp);
    await button(dialog, "Create").click();
    await expect(
      account.getByRole("status").filter({ hasText: "The service user was created and stored. Test it." }),
    ).toBeVisible();
    await expect(page.locator("[data-sonner-toast]")).toHaveCount(0);
    await expect(dialog).toBeHidden();
    await expect(account.getByText("Stored, not tested")).toBeVisible();
    expect(JSON.parse(String(await venue.stored("b2b_credential")))).toEqual({
      su: "aurora:206322102",
      sp: "till-pass-5120",
      unId: "",
      tin: "",
    });
    expect(readFileSync(`${venue.dataDir}/pos-storage.json`, "utf8")).not.toContain(main.sp);

    await button(account, "Test").click();
    await expect(account.getByText("Configured", { exact: true })).toBeVisible();
    await button(account, "Forget").click();
    await button(page.getByRole("alertdialog"), "Forget").click();
    await expect(account.getByText("No service user yet")).toBeVisible();
    expect(await venue.stored("b2b_credential")).toBeNull();
  });

  test("an order offers only the documents it can take, and says why", async ({ page, venue }) => {
    // Rung up while the venue still traded in euros.
    const inEuros = await takeAway(venue, false);
    await georgianVenue(venue, service);
    const dineIn = await ringUp(venue, { tableId: "3", items: { espresso: 1 }, paidBy: "card" });
    const voided = await takeAway(venue, false);
    await venue.submit("order.void", { orderId: voided.id, reason: "walked out", made: false });
    const open = await takeAway(venue, false);
    const cases = [
      [dineIn.id, ["Tax invoice"], "No waybill for a dine-in order: nothing leaves the venue."],
      [open.id, ["Waybill"], "A tax invoice can be issued once the order is closed."],
      [voided.id, [], "A voided order takes no new tax documents."],
      [
        inEuros.id,
        [],
        "This order is in EUR. Revenue Service documents are stated in GEL, so none can be issued from it.",
      ],
    ] as const;
    for (const [orderId, offered, note] of cases) {
      const detail = await documentsTab(page, venue, orderId);
      await expect(detail.getByText(note)).toBeVisible();
      await expect(detail.getByText("No tax documents for this order yet.")).toBeVisible();
      for (const name of ["Tax invoice", "Waybill"] as const)
        await expect(button(detail, name), `${name} on ${note}`).toHaveCount(
          (offered as readonly string[]).includes(name) ? 1 : 0,
        );
    }
  });

  test("a connection test whose outcome cannot be kept says why, and can be run again", async ({
    page,
    venue,
  }) => {
    await georgianVenue(venue, service);
    await signIn(page, venue, "manager", "/settings/b2b");
    const account = page.getByRole("main");
    await page.route("**/invoke/store_set*", (route) =>
      route.fulfill({
        json: { status: "error", error: { kind: "internal", message: "the secret store is locked" } },
      }),
    );
    await button(account, "Test").click();
    // Said under the account's buttons, where no notice lies over the page's fields.
    await expect(account.getByRole("alert")).toHaveText("the secret store is locked");
    await expect(page.locator("[data-sonner-toast]")).toHaveCount(0);
    await expect(button(account, "Test")).toBeEnabled();

    // A service user that cannot be stored is said there too, and what was typed stays to store again.
    await account.getByLabel("Service user name").fill("aurora:206322102");
    await account.getByLabel("Service user password").fill("till-pass-5120");
    await button(account, "Store").click();
    await expect(account.getByRole("alert")).toHaveText("the secret store is locked");
    await expect(page.locator("[data-sonner-toast]")).toHaveCount(0);
    await expect(account.getByLabel("Service user name")).toHaveValue("aurora:206322102");
    await expect(account.getByLabel("Service user password")).toHaveValue("till-pass-5120");
    await shots(page, "revenue-service-store-refused");
    await page.unroute("**/invoke/store_set*");
    await button(account, "Store").click();
    await expect(account.getByRole("alert")).toHaveCount(0);
    await expect(account.getByLabel("Service user name")).toHaveValue("");
  });

  test("in French the account's test says what came of it in French, and never ours as the service's", async ({
    page,
    venue,
  }) => {
    const fr = wordsOf("fr");
    await georgianVenue(venue, service);
    await venue.configure({ locale: { uiLanguage: "fr" } });
    await venue.store("b2b_credential", JSON.stringify({ ...SELLER, sp: "a-stale-password" }));
    await signIn(page, venue, "manager", "/settings/b2b");
    const account = page.getByRole("main");
    await button(account, fr("tessaron.b2b.test")).click();
    await expect(account.getByText(fr("tessaron.b2b.failure_user_refused"))).toBeVisible();
    await shots(page, "revenue-service-test-refused-fr");

    // The connection cut short before any answer is no answer of the service's.
    await venue.store("b2b_credential", JSON.stringify(SELLER));
    service.state.script("chek_service_user", "dropped");
    await button(account, fr("tessaron.b2b.test")).click();
    await expect(account.getByText(fr("tessaron.b2b.failure_cut_short"))).toBeVisible();
    await expect(account.getByText(/a répondu|request failed|Empty reply|not accepted/)).toHaveCount(0);
    await shots(page, "revenue-service-test-cut-fr");

    // A user whose invoices want a second factor is accepted, but issues no invoice from here.
    // The stand-in serves every test of this file: the seller is given back as the others expect it.
    const seller = service.state.users.find(({ su }) => su === SELLER.su);
    if (seller) seller.secondFactor = true;
    try {
      await button(account, fr("tessaron.b2b.test")).click();
      await expect(account.getByText(fr("tessaron.b2b.failure_two_factor").replace(/\.$/, ""))).toBeVisible();
      await expect(account.getByText(/two-factor/)).toHaveCount(0);
    } finally {
      if (seller) seller.secondFactor = false;
    }
  });

  test("an archived customer's closed order still fills in the buyer", async ({ page, venue }) => {
    await georgianVenue(venue, service);
    const { customerId, closed } = await buyersClosedOrder(venue);
    await venue.submit("customer.archive", { customerId, archived: true });
    const detail = await documentsTab(page, venue, closed.id);
    await button(detail, "Tax invoice").click();
    const sheet = page.getByRole("dialog", { name: "Tax invoice" });
    await expect(sheet.getByLabel("Buyer's taxpayer number")).toHaveValue(BUYER.tin);
    await expect(sheet.getByLabel("Buyer's registered name")).toHaveValue(BUYER.name);
  });

  test("a look-up's answer counts only for the number it was asked about", async ({ page, venue }) => {
    await georgianVenue(venue, service);
    const closed = await takeAway(venue, true);
    // The service's answer is held back until another number has been typed.
    let asked!: () => void;
    let answer!: () => void;
    const lookingUp = new Promise<void>((resolve) => (asked = resolve));
    const answered = new Promise<void>((resolve) => (answer = resolve));
    await page.route("**/invoke/b2b_http*", async (route) => {
      if (route.request().postData()?.includes("GetOrgInfoByTin")) {
        asked();
        await answered;
      }
      await route.continue();
    });
    const detail = await documentsTab(page, venue, closed.id);
    await button(detail, "Tax invoice").click();
    const sheet = page.getByRole("dialog", { name: "Tax invoice" });
    const number = sheet.getByLabel("Buyer's taxpayer number");
    await number.fill(BUYER.tin);
    await button(sheet, "Look up").click();
    await lookingUp;
    await number.fill("01001012345");
    answer();
    await expect(button(sheet, "Look up")).toBeEnabled();
    await expect(sheet.getByLabel("Buyer's registered name")).toHaveValue("");
    await expect(sheet.getByText("Not verified yet")).toBeVisible();
    await expect(sheet.getByText("VAT payer", { exact: true })).toBeHidden();
  });

  test("a number the service does not know is said under the number, keeping it, until it is typed over", async ({
    page,
    venue,
  }) => {
    await georgianVenue(venue, service);
    const closed = await takeAway(venue, true);
    const detail = await documentsTab(page, venue, closed.id);
    await button(detail, "Tax invoice").click();
    const sheet = page.getByRole("dialog", { name: "Tax invoice" });
    const number = sheet.getByLabel("Buyer's taxpayer number");
    await number.fill("404999999");
    await button(sheet, "Look up").click();
    const fault = sheet.getByRole("alert");
    await expect(fault).toHaveText("The Revenue Service does not know the number 404999999.");
    await expect(number).toHaveAttribute("aria-invalid", "true");
    await expect(number).toHaveValue("404999999");
    await shots(page, "tax-invoice-unknown-number");
    await number.fill(BUYER.tin);
    await expect(fault).toBeHidden();
    await button(sheet, "Look up").click();
    await expect(sheet.getByLabel("Buyer's registered name")).toHaveValue(BUYER.name);
    await expect(sheet.getByRole("alert")).toBeHidden();
  });

  test("the ledger narrows to a kind and a status and says so", async ({ page, venue }) => {
    await georgianVenue(venue, service);
    await queueDocument(venue, "invoice", await takeAway(venue, true));
    await queueDocument(venue, "waybill", await takeAway(venue, true));
    await signIn(page, venue, "manager", "/settings/b2b");
    const main = page.getByRole("main");
    const entries = main.getByRole("listitem").filter({ hasText: /^(Tax invoice|Waybill)/u });
    await expect(main.getByText("Every document this venue has raised, newest first.")).toBeVisible();
    await expect(entries).toHaveCount(2);
    await choose(page, "Kind", "Waybill");
    await expect(main.getByText("Waybill · Any status, newest first.")).toBeVisible();
    await expect(entries).toHaveCount(1);
    await expect(entries.first()).toContainText(BUYER.name);
    await choose(page, "Status", "Error");
    await expect(main.getByText("Waybill · Error, newest first.")).toBeVisible();
    // Not "No documents yet.": there are two, of other kinds and states.
    await expect(main.getByText("No document is of this kind and status.")).toBeVisible();
    await expect(main.getByText("No documents yet.")).toHaveCount(0);
    await expect(entries).toHaveCount(0);
  });

  test("a ledger that holds no document yet says what will be listed there", async ({ page, venue }) => {
    await georgianVenue(venue, service);
    await signIn(page, venue, "manager", "/settings/b2b");
    const main = page.getByRole("main");
    await expect(main.getByText("No documents yet.")).toBeVisible();
    await expect(
      main.getByText(/^Tax invoices and waybills raised from an order are listed here/u),
    ).toBeVisible();
    await shots(page, "tax-documents-ledger-empty");
  });

  test("someone who may only see the fiscal state reads the ledger and changes nothing", async ({
    page,
    venue,
  }) => {
    await georgianVenue(venue, service);
    await queueDocument(venue, "invoice", await takeAway(venue, true));
    const roles =
      await venue.invoke<{ role: string; bundle: string | null; grants: string[] }[]>("get_roles");
    await venue.invoke("set_roles", {
      entries: roles.map((entry) =>
        entry.role === "waiter" ? { ...entry, bundle: null, grants: ["fiscal.read"] } : entry,
      ),
      defaultBundle: "standard",
      actorStaffId: venue.staff.owner.id,
    });
    await signIn(page, venue, "waiter", "/settings/b2b");
    const main = page.getByRole("main");
    await expect(
      main.getByText("You may look at the Revenue Service's documents and account, but not change them."),
    ).toBeVisible();
    await expect(main.getByRole("listitem").filter({ hasText: /^Tax invoice/u })).toBeVisible();
    await expect(main.getByText(SELLER.su)).toBeVisible();
    for (const act of [
      "Store",
      "Test",
      "Forget",
      "Create one for me",
      "Retry",
      "Withdraw",
      "Request cancellation",
    ])
      await expect(main.getByRole("button", { name: act, exact: true })).toHaveCount(0);
    await expect(main.getByRole("switch", { name: "Revenue Service" })).toBeDisabled();
  });

  test("a terminal says at once that documents leave from the master, and raises none", async ({
    page,
    venue,
    pair,
  }) => {
    await georgianVenue(venue, service);
    const closed = await takeAway(venue, true);
    const terminal = await pair("terminal");
    await expect
      .poll(
        () =>
          terminal
            .invoke<{ status: string } | null>("get_order", { orderId: closed.id })
            .then((o) => o?.status),
        {
          timeout: 25_000,
        },
      )
      .toBe("closed");
    await signIn(page, terminal, "manager", `/orders?order=${closed.id}`);
    const detail = page.getByRole("complementary", { name: "Order" });
    await detail.getByRole("tab", { name: "Revenue Service" }).click();
    const notice = "Tax documents leave from the master. Open this order on the master to raise one.";
    await expect(detail.getByText(notice)).toBeVisible();
    await button(detail, "Tax invoice").click();
    const sheet = page.getByRole("dialog", { name: "Tax invoice" });
    await expect(sheet.getByText(notice)).toBeVisible();
    await sheet.getByLabel("Buyer's taxpayer number").fill(BUYER.tin);
    await sheet.getByLabel("Buyer's registered name").fill(BUYER.name);
    await expect(button(sheet, "Issue tax invoice")).toBeDisabled();
    await shots(page, "tax-invoice-terminal");
    expect(await documentsOf(venue, closed.id)).toEqual([]);
    expect(service.state.requests).toEqual([]);
  });
});

test("switched on in a Georgian venue that trades in euro, the Revenue Service page says only why it is off", async ({
  page,
  venue,
}) => {
  await venue.configure({
    "venue.local": { ...DEMO_IDENTITY, country: "GE", currency: "EUR", timezone: "Asia/Tbilisi" },
    "venue.country": "GE",
    "venue.currency": "EUR",
    "b2b.enabled": "true",
  });
  await signIn(page, venue, "owner", "/settings/b2b");
  const main = page.getByRole("main");
  await expect(
    main.getByText(
      "Revenue Service documents are stated in GEL, and this venue's currency is EUR. The module stays off until the currency is GEL.",
    ),
  ).toBeVisible();
  await expect(main.getByText("This module is switched off", { exact: false })).toHaveCount(0);
  await shots(page, "revenue-service-euro");

  // Switched off as well, switching it on would change nothing either.
  await venue.configure({ "b2b.enabled": "false" });
  await page.reload();
  await expect(
    main.getByText("The module stays off until the currency is GEL.", { exact: false }),
  ).toBeVisible();
  await expect(main.getByText("This module is switched off", { exact: false })).toHaveCount(0);
});
