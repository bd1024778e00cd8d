// A venue's first evening as its people meet it, in German: the first run on an empty device, a sale, a
// kitchen screen, a kiosk and a second till, a platform order, an e-mailed receipt, a backup and a restore.
// Each step asserts what its person has to see, in their own language, to go on.

import type { Page } from "@playwright/test";
import { type MailServer, startMailServer } from "../support/mail-server/index.ts";
import { newOrder, type OrderBridge, startOrderBridge } from "../support/order-bridge/index.ts";
import { press } from "./support/controls.ts";
import {
  closeOpenCheckWhenShown,
  type DemoVenue,
  expect,
  open,
  type PairedDevice,
  shots,
  signIn,
  test,
} from "./support/index.ts";
import { connectIntake, MANUAL_ACCEPT } from "./support/intake.ts";
import { parsedMessages } from "./support/mail-message.ts";
import { button, ordersOf } from "./support/till.ts";

test.use({ locale: "de-DE", timezoneId: "Europe/Berlin" });

/** Words of the English screens that a German one must never show. */
const ENGLISH = /\b(Pay|Take|Change due|New order|Send to kitchen|Receipt|Settings|Start your order)\b/;

async function speaksGerman(page: Page) {
  await expect(page.locator("html")).toHaveAttribute("lang", "de");
  expect(await page.locator("body").innerText()).not.toMatch(ENGLISH);
}

/** The demonstration café as the first run leaves one set up in German, its screens and its menu in German. */
async function germanCafe(venue: DemoVenue, settings: Record<string, unknown> = {}) {
  await venue.configure({ locale: { uiLanguage: "de" }, "catalog.languages": ["de-DE"], ...settings });
  await venue.submit("register.open", { openingFloatMinor: 10000 });
}

test("an owner sets up a café on an empty device in German and takes its first payment", async ({
  page,
  host,
}) => {
  await open(page, host);
  await expect(page.getByRole("heading", { name: "Willkommen bei Tessaron POS" })).toBeVisible();
  await page.getByRole("button", { name: /^Neuen Betrieb beginnen/ }).click();
  await expect(page.getByRole("heading", { name: "Sprache wählen" })).toBeVisible();
  await expect(page.locator("[data-slot=tile][lang]").filter({ hasText: "Deutsch" })).toHaveAttribute(
    "aria-pressed",
    "true",
  );
  await press(page, "Weiter");

  // The device's clock has told the country, its currency and its zone.
  await expect(page.getByLabel("Land")).toHaveText("Deutschland");
  await expect(page.getByLabel("Währung")).toContainText("EUR");
  await expect(page.getByLabel("Zeitzone")).toHaveText("Berlin · Mitteleuropäische Zeit");
  await expect(page.getByText("Dem Betrieb einen Namen geben, um weiterzumachen.")).toBeVisible();
  await page.getByLabel("Name des Betriebs").fill("Café Linde");
  await page.getByLabel("MwSt.-Satz").fill("19");
  await shots(page, "new-venue-identity");
  await press(page, "Weiter");
  await expect(page.getByRole("radio", { name: /^Restaurant, Café oder Bar/ })).toBeChecked();
  await press(page, "Weiter");
  await page.getByLabel("Ihr Name").fill("Jana");
  await page.getByLabel("PIN", { exact: true }).fill("2580");
  await page.getByLabel("PIN wiederholen").fill("2580");
  await press(page, "Weiter");
  await expect(page.getByRole("heading", { name: "Einschalten, was Sie brauchen" })).toBeVisible();
  await press(page, "Weiter");
  await page.getByLabel("Artikel 1", { exact: true }).fill("Cappuccino");
  await page.getByLabel("Preis von Artikel 1").fill("3,80");
  await page.getByLabel("Artikel 2", { exact: true }).fill("Apfelstrudel");
  await page.getByLabel("Preis von Artikel 2").fill("4,5");
  await shots(page, "new-venue-menu");
  await press(page, "Weiter");
  await expect(page.getByRole("heading", { name: "Bondrucker einrichten" })).toBeVisible();
  await press(page, "Fertigstellen");

  // Prices typed with a decimal comma are read as the amounts they are; the venue writes them with a point until
  // it chooses otherwise under Settings → Locale.
  await expect(page.getByText("Café Linde ist bereit")).toBeVisible();
  await expect(page.getByRole("button", { name: /^Cappuccino.*3\.80 €/ })).toBeVisible();
  await shots(page, "new-venue-till");
  await speaksGerman(page);

  // Money is taken only into an open drawer, and the panel says where it is opened.
  await press(page, "Neue Bestellung");
  await press(page.getByRole("dialog"), "Bestellung öffnen");
  await button(page, "Cappuccino").click();
  await button(page, "Apfelstrudel").click();
  await expect(page.getByRole("status", { name: "Gesamt" })).toHaveText("8.30 €");
  await button(page.getByRole("complementary"), "Bezahlen").click();
  await press(page.getByRole("dialog"), "Senden, dann bezahlen");
  const panel = page.getByRole("region", { name: "Zahlung" });
  await expect(panel).toContainText("Die Kasse ist geschlossen");
  await expect(button(panel, "8.30 € kassieren")).toBeDisabled();

  await page.getByRole("link", { name: /^Kasse/ }).click();
  // The payment panel has keys 1 and 0 of its own; wait for the register to replace it.
  await expect(page.getByRole("heading", { name: "Sitzung beginnen" })).toBeVisible();
  for (const key of ["1", "0", "0"]) await press(page, key);
  await press(page, "Kasse öffnen");
  await expect(page.getByText("Die Kasse ist offen")).toBeVisible();
  await expect(page.getByRole("main")).toContainText("100.00 €");

  await page.getByRole("link", { name: /^Bestellaufnahme/ }).click();
  await press(panel, "20.00 €");
  await button(panel, "20.00 € kassieren").click();
  await expect(page.getByRole("status", { name: "Rückgeld fällig" })).toContainText("11.70 €");
  await expect(page.getByText("Diese Bestellung ist beglichen.")).toBeVisible();
  await shots(page, "new-venue-paid");
  await speaksGerman(page);
  expect(await ordersOf(host)).toMatchObject([{ status: "closed", totalMinor: 830 }]);
});

test("a right-to-left first run turns the wizard round and keeps its amounts readable", async ({
  page,
  host,
}) => {
  await open(page, host);
  await page.getByRole("button", { name: /^Neuen Betrieb beginnen/ }).click();
  await page.locator("[data-slot=tile][lang]").filter({ hasText: "עברית" }).click();
  await expect(page.locator("html")).toHaveAttribute("dir", "rtl");
  await expect(page.getByRole("heading", { level: 1 })).not.toHaveText("Sprache wählen");
  await shots(page, "new-venue-right-to-left");
  // The step list stands on the right of a mirrored wizard.
  const steps = await page.getByText("1", { exact: true }).first().boundingBox();
  expect(steps?.x ?? 0).toBeGreaterThan((page.viewportSize()?.width ?? 0) / 2);
});

test("a second till, a kitchen screen and a kiosk join the café and follow it", async ({
  browser,
  page,
  venue,
  pair,
}) => {
  await germanCafe(venue, { "kiosk.enabled": "true" });
  const counter: PairedDevice = await pair("terminal", "Theke");
  const kitchen = await pair("kds", "Pass");
  const kiosk = await pair("kiosk", "Eingang");

  await signIn(page, counter, "cashier");
  await press(page, "Neue Bestellung");
  await page.getByRole("dialog").getByRole("radio", { name: "Außer Haus" }).click();
  await press(page.getByRole("dialog"), "Bestellung öffnen");
  await page.getByRole("searchbox").fill("Espresso");
  await button(page.getByRole("region", { name: "Katalog" }), "Espresso").click();
  await button(page.getByRole("complementary"), "An die Küche").click();
  await expect(page.getByRole("complementary").getByText("Gesendet", { exact: true })).toBeVisible();
  await shots(page, "new-venue-second-till");
  await speaksGerman(page);

  const board = await browser.newPage({ locale: "de-DE" });
  await open(board, kitchen);
  await expect(board.getByText("Ein offener Bon")).toBeVisible();
  await expect(board.getByRole("article").filter({ hasText: "Espresso" })).toBeVisible();
  await board
    .getByRole("article")
    .filter({ hasText: "Espresso" })
    .getByRole("button", { name: "Beginnen" })
    .click();
  await expect(board.getByRole("region", { name: /In Arbeit/ })).toContainText("Espresso");
  await shots(board, "new-venue-kitchen");

  const guest = await browser.newPage({ locale: "de-DE" });
  await open(guest, kiosk);
  await expect(guest.getByRole("button", { name: "Bestellung beginnen" })).toBeVisible();
  await shots(guest, "new-venue-kiosk");
});

test.describe("with the outside services' stand-ins", () => {
  let bridge: OrderBridge;
  let mail: MailServer;
  test.beforeEach(async ({ page }) => {
    await closeOpenCheckWhenShown(page);
    bridge = await startOrderBridge({ venues: [{ venueId: "v1", venueName: "Café Aurora" }] });
    mail = await startMailServer({ users: ["till@cafe.example:s3cret-pass-4711"] });
  });
  test.afterEach(async () => {
    await bridge.stop();
    await mail.stop();
  });

  test("a platform order is answered on the board", async ({ page, venue }) => {
    await germanCafe(venue);
    await connectIntake(venue, bridge, { "intake.autoAccept": MANUAL_ACCEPT });
    await signIn(page, venue, "owner", "/delivery");
    bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "W42" }));
    const card = page.getByRole("article", { name: /W42/ });
    await expect(card).toBeVisible();
    await shots(page, "new-venue-platform-order");
    await speaksGerman(page);
    await card.getByRole("button", { name: /Annehmen/ }).click();
    await page.getByRole("dialog").getByRole("button", { name: "15 Min.", exact: true }).click();
    await expect
      .poll(() => bridge.requestsTo("POST /delivery/orders/:id/accept").map((request) => request.body))
      .toEqual([{ prepTimeMinutes: 15 }]);
  });

  test("a paid order's receipt is e-mailed to its guest", async ({ page, venue }) => {
    venue.outsideReach = ["--trust-authority", mail.authority];
    await venue.stop();
    await venue.start();
    await germanCafe(venue, {
      "email.enabled": "true",
      "email.sender": { fromName: "Café Aurora", fromAddress: "till@cafe.example" },
      "email.transport": {
        kind: "smtp",
        host: "localhost",
        port: mail.port,
        security: "starttls",
        username: "till@cafe.example",
      },
    });
    await venue.store("email_credential_smtp", "s3cret-pass-4711");
    await signIn(page, venue, "cashier");
    await press(page, "Neue Bestellung");
    await page.getByRole("dialog").getByRole("radio", { name: "Außer Haus" }).click();
    await press(page.getByRole("dialog"), "Bestellung öffnen");
    await page.getByRole("searchbox").fill("Espresso");
    await button(page.getByRole("region", { name: "Katalog" }), "Espresso").click();
    await button(page.getByRole("complementary"), "Bezahlen").click();
    await press(page.getByRole("dialog"), "Senden, dann bezahlen");
    await page
      .getByRole("region", { name: "Zahlung" })
      .getByRole("button", { name: /kassieren/ })
      .click();
    await expect(page.getByText("Diese Bestellung ist beglichen.")).toBeVisible();

    await button(page.getByRole("complementary"), "Beleg").click();
    await button(page.getByRole("dialog").last(), "E-Mail").click();
    const sheet = page.getByRole("dialog", { name: "Dieses Dokument per E-Mail senden" });
    await sheet.getByRole("textbox", { name: "An" }).fill("gast@example.com");
    await shots(page, "new-venue-email");
    await speaksGerman(page);
    await button(sheet, "Senden").click();
    await expect(page.getByText(/gast@example\.com/).first()).toBeVisible();
    await expect.poll(() => parsedMessages(mail.folder).length, { timeout: 20_000 }).toBe(1);
    expect(parsedMessages(mail.folder)[0]?.to).toBe("gast@example.com");
  });
});

test("the owner backs the venue up and restores it", async ({ page, venue }) => {
  await germanCafe(venue);
  await signIn(page, venue, "owner", "/settings/data");
  await press(page, "Sicherung erstellen");
  await expect(page.getByText("Von Hand erstellt")).toBeVisible();
  await shots(page, "new-venue-backup");
  await speaksGerman(page);

  await venue.submit("order.open", {
    orderType: "dine_in",
    channel: "dine_in",
    brand: "house",
    tabName: "Bar",
  });
  await press(page, "Wiederherstellen");
  await press(page.getByRole("alertdialog"), "Wiederherstellen");
  const approval = page.getByRole("dialog", { name: /^Freigeben/ });
  await approval.getByRole("button", { name: /Olivia Hart/ }).click();
  await page.keyboard.type("1111");
  await Promise.all([page.waitForEvent("load"), approval.getByRole("button", { name: "Freigeben" }).click()]);
  await expect(page.getByText("Vor einer Wiederherstellung")).toBeVisible();
  await shots(page, "new-venue-restored");
  expect(await ordersOf(venue)).toEqual([]);
});
