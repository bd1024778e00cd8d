import { join } from "node:path";
import type { Page } from "@playwright/test";
import { newOrder, type OrderBridge, startOrderBridge, syncStatus } from "../support/order-bridge/index.ts";
import {
  closeOpenCheckWhenShown,
  DEMO_IDENTITY,
  type DemoVenue,
  expect,
  shots,
  signIn,
  test,
} from "./support";
import { ROOT } from "./support/host.ts";
import { connectIntake, MANUAL_ACCEPT } from "./support/intake.ts";

let bridge: OrderBridge;

const MINUTE = 60_000;
const DAYS = ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"];
const hhmm = (at: Date) => at.toISOString().slice(11, 16);
const dayOf = (at: Date) => DAYS[(at.getUTCDay() + 6) % 7] ?? "MONDAY";

/** A window on the UTC clock that opened half an hour ago and closes in three hours. */
function openNow() {
  const open = new Date(Date.now() - 30 * MINUTE);
  const close = new Date(Date.now() + 180 * MINUTE);
  return [
    { openingDay: dayOf(open), openingTime: hhmm(open), closingDay: dayOf(close), closingTime: hhmm(close) },
  ];
}

const ago = (minutes: number) => new Date(Date.now() - minutes * MINUTE).toISOString();

const dish = (index: number) => ({
  sku: `dish-${index}`,
  name: index === 7 ? "Harbour fish soup" : `Dish ${index}`,
  price: 1200 + index,
  currency: "EUR",
  available: true,
  images: [],
  categories: [{ name: index % 2 === 0 ? "Mains" : "Starters" }],
  ...(index === 7 && {
    sellingHours: [
      { day: "TUESDAY", open: "18:00", close: "22:00" },
      { day: "MONDAY", open: "11:00", close: "15:00" },
      { day: "monday", open: "18:00", close: "22:00" },
    ],
  }),
});

test.beforeEach(async () => {
  bridge = await startOrderBridge({
    venues: [{ venueId: "v1", venueName: "Aurora Harbour" }],
    listings: {
      v1: [
        {
          platform: "wolt",
          venueName: "Aurora Harbour",
          venueType: "restaurant",
          enabled: true,
          acceptMode: "manual",
          venueCapabilities: { closureDurations: ["today", "indefinite"] },
          catalogCapabilities: { supportsAvailabilityEdit: true, supportsAvailabilitySchedule: true },
          // Open since before its window started, and not confirmed since.
          status: { isOpen: true, isOnline: true, fetchedAt: ago(45), openingTimes: openNow() },
        },
        {
          platform: "bolt",
          venueName: "Aurora Harbour",
          venueType: "restaurant",
          enabled: true,
          venueCapabilities: { closureDurations: ["indefinite"] },
          catalogCapabilities: { supportsPriceEdit: true },
          status: { isOpen: false, isOnline: true, fetchedAt: ago(5) },
        },
      ],
    },
    catalogs: {
      "v1/wolt": {
        items: Array.from({ length: 2500 }, (_, index) => dish(index)),
        pageSize: 100,
        categories: [
          { id: "c1", name: "Starters" },
          { id: "c2", name: "Mains" },
        ],
        mappings: [{ externalItemId: "dish-7", posVariantId: "flat-white" }],
      },
      // A price edit shows on the fourth read after it, about 7 s later.
      "v1/bolt": { items: [dish(1)], priceLagReads: 3 },
    },
  });
});
test.afterEach(() => bridge.stop());

const connect = (venue: DemoVenue, autoAccept: object = MANUAL_ACCEPT) =>
  connectIntake(venue, bridge, { "intake.autoAccept": autoAccept, "intake.listingTimezone.v1.wolt": "UTC" });

/** The phone's size of the brief, beside the light, dark and narrow looks of `shots`. */
async function phoneShot(page: Page, name: string) {
  if (!process.env.SHOTS) return;
  const size = page.viewportSize();
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForTimeout(250);
  await page.screenshot({ path: join(ROOT, ".cache/shots", `${name}-390.png`), animations: "disabled" });
  if (size) await page.setViewportSize(size);
}

test("the open check lists what is out of step with its hours, sends Open and puts a listing off until tomorrow", async ({
  page,
  venue,
}) => {
  await connect(venue);
  // Without a week of its own or of the venue's, Bolt counts as due open whenever the terminal is up.
  await venue.configure({ "venue.local": { ...DEMO_IDENTITY, openingHours: [] }, openingHours: [] });
  await signIn(page, venue, "owner", "/delivery");
  const check = page.getByRole("dialog", { name: "Listings out of step with their hours" });
  await expect(check).toContainText("Wolt last said open at");
  await expect(check).toContainText("before today's opening, so not confirmed since.");
  await expect(check).toContainText("Bolt Food last said closed");
  await expect(check.getByRole("button", { name: "Open all (2)" })).toBeVisible();
  await shots(page, "delivery-open-check");

  const wolt = check.getByRole("listitem").filter({ hasText: "Wolt · Aurora Harbour" });
  await wolt.getByRole("button", { name: "Send Open" }).click();
  await expect(wolt).toContainText("Sent — waiting for Wolt to confirm.");
  expect(
    bridge.requestsTo("PUT /delivery/venues/v1/platforms/wolt/status").map((request) => request.body),
  ).toEqual([{ state: "open" }]);

  const bolt = check.getByRole("listitem").filter({ hasText: "Bolt Food · Aurora Harbour" });
  await bolt.getByRole("button", { name: "Not today" }).click();
  await expect(bolt).toHaveCount(0);
  const dismissed = (await venue.stored("intake_open_check_dismissed")) as Record<string, string>;
  expect(Object.keys(dismissed)).toEqual(["v1::bolt"]);
  await check.getByRole("button", { name: "Close" }).first().click();
  await expect(check).toHaveCount(0);

  await page.getByRole("tab", { name: "Platform listings" }).click();
  const listings = page.getByRole("region", { name: "Platform listings" });
  await expect(listings).toContainText("of 2 listings open on the platform");
  const card = listings.getByLabel("Wolt · Aurora Harbour");
  await expect(card).toContainText("Times in UTC.");
  await expect(card).toContainText("as the platform reports it");
  await expect(listings.getByLabel("Bolt Food · Aurora Harbour")).toContainText("No opening hours reported");
  await expect(page.getByRole("button", { name: /Listings open on the platforms/ })).toBeVisible();
  await shots(page, "delivery-listings");
  await phoneShot(page, "delivery-listings");
});

test("a listing's read that the bridge refused says its words as the ordering service's, in German, and one it never answered in the screen's words", async ({
  page,
  venue,
}) => {
  await connect(venue);
  await venue.configure({ locale: { uiLanguage: "de" } });
  await closeOpenCheckWhenShown(page);
  await signIn(page, venue, "owner", "/delivery");
  await page.getByRole("tab", { name: "Plattformeinträge" }).click();
  const listings = page.getByRole("region", { name: "Plattformeinträge" });
  const card = listings.getByLabel("Wolt · Aurora Harbour");
  await expect(card).toBeVisible();
  const refresh = listings.getByRole("button", { name: "Vom Dienst aktualisieren" });

  // Other reads of the listings run beside this one (the open check re-reads them): each is refused alike.
  for (let read = 0; read < 6; read += 1)
    bridge.answerNext("GET /delivery/venues/:venueId/platforms", {
      status: 503,
      body: { error: "venue v1 is being migrated" },
    });
  await refresh.click();
  await expect(card).toContainText("Der Bestelldienst antwortete: „venue v1 is being migrated“");
  await shots(page, "delivery-listings-refused");

  for (let read = 0; read < 6; read += 1)
    bridge.answerNext("GET /delivery/venues/:venueId/platforms", {
      status: 502,
      body: "<html>bad gateway</html>",
    });
  // Past the refusals still queued from before.
  await expect(async () => {
    await refresh.click();
    await expect(card).toContainText("Der Bestelldienst antwortete mit einem Fehler (HTTP 502).", {
      timeout: 2_000,
    });
  }).toPass();
  await expect(card).not.toContainText("bad gateway");
});

test("on a phone in German a listing's figures of today keep to their own columns", async ({
  page,
  venue,
}) => {
  await closeOpenCheckWhenShown(page);
  await connect(venue);
  await venue.configure({ locale: { uiLanguage: "de" } });
  await page.setViewportSize({ width: 390, height: 844 });
  await signIn(page, venue, "owner", "/delivery");
  await page.getByRole("tab", { name: "Plattformeinträge" }).click();
  const card = page.getByRole("region", { name: "Plattformeinträge" }).getByLabel("Wolt · Aurora Harbour");
  const terms = card.locator("dt");
  await expect(terms.first()).toHaveText("Bestellungen heute");
  for (const term of await terms.all())
    expect(await term.evaluate((box) => box.scrollWidth <= box.clientWidth)).toBe(true);
  await shots(page, "delivery-listing-figures-de");
});

test("the catalogs tab reads 20 of 25 pages, finds a dish and sends its availability, and the cut catalog is not copied", async ({
  page,
  venue,
}) => {
  await connect(venue);
  await signIn(page, venue, "owner", "/delivery");
  await page
    .getByRole("dialog", { name: "Listings out of step with their hours" })
    .getByRole("button", { name: "Close" })
    .first()
    .click();
  await page.getByRole("tab", { name: "Catalogs" }).click();
  await expect(page.getByText("Only the first 20 of 25 pages were fetched")).toBeVisible({ timeout: 20_000 });
  await expect(page.getByText("2,000 items, as the platform holds them")).toBeVisible();
  await page.getByPlaceholder("Search name, SKU or barcode…").fill("fish soup");
  await expect(page.getByText("1 of 2000 items match")).toBeVisible();
  const row = page.getByRole("button", { name: /Harbour fish soup/ });
  await expect(row).toContainText("Mapped");
  await shots(page, "delivery-catalogs");
  await phoneShot(page, "delivery-catalogs");

  await row.click();
  const dialog = page.getByRole("dialog", { name: "Harbour fish soup" });
  await expect(dialog).toContainText("Mon 11:00–15:00, 18:00–22:00 · Tue 18:00–22:00");
  await dialog.getByRole("radio", { name: "Sold out indefinitely" }).click();
  // A refusal is said as the ordering service's words, in a frame that says whose they are.
  bridge.answerNext("PUT /delivery/venues/v1/platforms/wolt/catalog", {
    status: 409,
    body: { error: "menu is locked for editing", code: "conflict" },
  });
  await dialog.getByRole("button", { name: "Send availability" }).click();
  await expect(dialog).toContainText("The ordering service said: “menu is locked for editing”");
  await expect(dialog.getByRole("radio", { name: "Sold out indefinitely" })).toBeChecked();
  await shots(page, "delivery-item-refused");
  await dialog.getByRole("button", { name: "Send availability" }).click();
  await expect(dialog).toContainText("Change sent: Sold out indefinitely");
  expect(
    bridge.requestsTo("PUT /delivery/venues/v1/platforms/wolt/catalog").map((request) => request.body),
  ).toEqual([
    { items: [{ sku: "dish-7", availability: "unavailable" }] },
    { items: [{ sku: "dish-7", availability: "unavailable" }] },
  ]);
  await page.keyboard.press("Escape");

  // The cut catalog can be browsed, but not copied into the venue's.
  await page.goto(
    page.url().replace(/\/delivery.*/, "/settings/delivery?listing=v1%3A%3Awolt&section=catalog"),
  );
  await page
    .getByRole("dialog", { name: "Listings out of step with their hours" })
    .getByRole("button", { name: "Close" })
    .first()
    .click();
  await expect(page.getByText("Only the first 20 of 25 pages were fetched")).toBeVisible({ timeout: 20_000 });
  await page.getByRole("button", { name: "Copy into the venue's catalog…" }).click();
  const copy = page.getByRole("dialog", { name: "Copy the platform catalog into the venue" });
  await expect(copy).toContainText("Only part of the catalog was fetched — the page limit was reached.");
  await expect(copy.getByRole("button", { name: /Create the brand/ })).toHaveCount(0);
});

test("an item mapped on two listings is marked unavailable on both, and what was sent stays shown", async ({
  page,
  venue,
}) => {
  const bolt = bridge.catalogs["v1/bolt"];
  if (bolt) bolt.mappings = [{ externalItemId: "dish-1", posVariantId: "flat-white" }];
  await connect(venue);
  await signIn(page, venue, "owner", "/delivery");
  await page
    .getByRole("dialog", { name: "Listings out of step with their hours" })
    .getByRole("button", { name: "Close" })
    .first()
    .click();
  await page.getByRole("tab", { name: "Catalogs" }).click();
  await page.getByPlaceholder("Search name, SKU or barcode…").fill("fish soup");
  await page.getByRole("button", { name: /Harbour fish soup/ }).click();
  await page.getByRole("button", { name: "Availability on all listings" }).click();
  const everywhere = page.getByRole("dialog", { name: "Availability on all listings" });
  await expect(everywhere).toContainText("Aurora Harbour · Wolt · dish-7");
  await expect(everywhere).toContainText("Aurora Harbour · Bolt Food · dish-1");
  await everywhere.getByRole("button", { name: "Unavailable on all listings" }).click();
  await expect(everywhere).toContainText("Change sent");
  await expect(everywhere).toContainText(
    "Change failed: This listing does not report support for availability changes.",
  );

  // News on the stream rebuilds the listings; the results stay, and a retry sends only what failed.
  bridge.broadcast("v1", syncStatus("v1", "wolt", "idle"));
  await page.waitForTimeout(500);
  await expect(everywhere).toContainText("Change sent");
  await everywhere.getByRole("button", { name: "Unavailable on all listings" }).click();
  await expect(everywhere).toContainText("Change failed");
  expect(
    bridge.requestsTo("PUT /delivery/venues/v1/platforms/wolt/catalog").map((request) => request.body),
  ).toEqual([{ items: [{ sku: "dish-7", active: false }] }]);
});

test("analytics compares the platforms and estimates their cost from the terms entered", async ({
  page,
  venue,
}) => {
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await connect(venue, { enabled: true, prepTimeMinutes: 15 });
  await signIn(page, venue, "owner", "/delivery");
  await page
    .getByRole("dialog", { name: "Listings out of step with their hours" })
    .getByRole("button", { name: "Close" })
    .first()
    .click();
  bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "W1" }));
  await expect(page.getByRole("region", { name: "Accepted — with the kitchen" })).toContainText("#W1", {
    timeout: 20_000,
  });

  await page.getByRole("tab", { name: "Analytics" }).click();
  await expect(page.getByText("Platforms side by side")).toBeVisible();
  await expect(page.getByText("1 sold of 1 offers")).toBeVisible();
  await expect(page.getByText("Enter the commission terms from your contract")).toBeVisible();
  await page.getByText("When orders arrive").scrollIntoViewIfNeeded();
  await shots(page, "delivery-arrivals");

  await page.getByRole("button", { name: "Commission terms" }).click();
  const terms = page.getByRole("dialog", { name: "Commission terms" });
  await terms.getByRole("button", { name: "Add terms" }).click();
  await terms.getByLabel("Commission (%)", { exact: true }).fill("abc");
  await terms.getByRole("button", { name: "Save" }).click();
  await expect(terms).toContainText("Up to 100, with at most two decimals.");
  await terms.getByLabel("Commission (%)", { exact: true }).fill("15");
  await terms.getByRole("radio", { name: /The basket the platform sent/ }).click();
  await terms.getByLabel("VAT on the commission (%)").fill("21");
  await terms.getByRole("button", { name: "Save" }).click();
  await expect(terms).toContainText("15% commission, 21% VAT on it");
  const stored = JSON.parse(
    String(await venue.invoke("get_venue_config", { key: "intake.commissionTerms" })),
  );
  expect(stored["v1::wolt"]).toEqual([
    expect.objectContaining({ rateBp: 1500, base: "basket", vatOnCommissionBp: 2100, perOrderMinor: 0 }),
  ]);
  await terms.getByRole("button", { name: "Close" }).first().click();
  await expect(page.getByText("Estimated cost")).toBeVisible();
  await expect(page.getByText("1 of 1")).toBeVisible();
  await shots(page, "delivery-analytics");
  await phoneShot(page, "delivery-analytics");
});

/** Connects the bridge, and opens the catalog of the Bolt Food listing past the hours' dialog. */
async function openBoltCatalog(page: Page, venue: DemoVenue) {
  await connect(venue);
  await signIn(page, venue, "owner", "/delivery");
  await page
    .getByRole("dialog", { name: "Listings out of step with their hours" })
    .getByRole("button", { name: "Close" })
    .first()
    .click();
  await page.getByRole("tab", { name: "Catalogs" }).click();
  await page.getByRole("combobox", { name: "Platform listing" }).click();
  await page.getByRole("option", { name: "Aurora Harbour · Bolt Food" }).click();
}

test("a price sent to the platform is confirmed once the platform shows it", async ({ page, venue }) => {
  await openBoltCatalog(page, venue);
  await page.getByRole("button", { name: /Dish 1/ }).click();
  const dialog = page.getByRole("dialog", { name: "Dish 1" });
  await dialog.getByRole("textbox", { name: "Price" }).fill("15.00");
  await dialog.getByRole("button", { name: "Save" }).click();
  await expect(dialog.getByText("Checking…")).toBeVisible();
  await expect(dialog.getByText("Saved: €15.00")).toBeVisible({ timeout: 20_000 });
  expect(
    bridge.requestsTo("PUT /delivery/venues/v1/platforms/bolt/catalog").map((request) => request.body),
  ).toEqual([{ items: [{ sku: "dish-1", priceMinor: 1500 }] }]);
});

test("a listing whose platform has no menu yet says so, and what to do, without the bridge's words", async ({
  page,
  venue,
}) => {
  delete bridge.catalogs["v1/bolt"];
  await openBoltCatalog(page, venue);
  await expect(page.getByText("Bolt Food has no menu for this listing yet.")).toBeVisible({
    timeout: 20_000,
  });
  await expect(page.getByText("Publish this terminal's menu to the listing", { exact: false })).toBeVisible();
  await expect(page.getByText("no catalog for", { exact: false })).toHaveCount(0);
  await expect(page.getByText("could not load", { exact: false })).toHaveCount(0);
  await shots(page, "delivery-catalog-none");
});

test("analytics are for those who read reports", async ({ page, venue }) => {
  await connect(venue);
  await signIn(page, venue, "waiter", "/delivery");
  await page
    .getByRole("dialog", { name: "Listings out of step with their hours" })
    .getByRole("button", { name: "Close" })
    .first()
    .click();
  await page.getByRole("tab", { name: "Analytics" }).click();
  await expect(page.getByText("Reports are for managers — ask one to sign in.")).toBeVisible();
  await expect(page.getByText("Platforms side by side")).toHaveCount(0);
});
