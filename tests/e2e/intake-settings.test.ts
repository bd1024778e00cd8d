import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { newOrder, type OrderBridge, startOrderBridge } from "../support/order-bridge/index.ts";
import { closeOpenCheckWhenShown, type DemoVenue, expect, shots, signIn, test } from "./support";
import { connectIntake } from "./support/intake.ts";

let bridge: OrderBridge;

const WOLT = {
  platform: "wolt",
  venueName: "Aurora Harbour",
  venueType: "restaurant",
  enabled: true,
  acceptMode: "manual",
  environment: "production",
  connection: { state: "connected", via: "partner api", connectedAt: "2026-01-10T09:00:00Z" },
  currency: "EUR",
  capabilities: {
    canReject: true,
    hasAcceptTimeout: true,
    supportsReadySoon: true,
    prepTimeOnAccept: { maxMinutes: 25 },
  },
  venueCapabilities: {
    closureDurations: ["until"],
    supportsCloseReason: true,
    canWriteOpeningTimes: true,
    openingTimesCarryClosingDay: true,
    canReadOpeningTimes: true,
    pace: { defaultPrepTime: true, busy: null },
  },
  apiCoverage: [
    {
      specName: "WoltMarketplace",
      specVersion: "2.1",
      endpoints: [
        { method: "GET", path: "/orders", summary: "Read orders", status: "live" },
        {
          method: "PUT",
          path: "/menu",
          summary: "Publish the menu",
          status: "partial",
          note: "no option groups",
        },
      ],
    },
  ],
};

test.beforeEach(({ page }) => closeOpenCheckWhenShown(page));
test.beforeEach(async () => {
  bridge = await startOrderBridge({
    venues: [{ venueId: "v1", venueName: "Aurora Harbour" }],
    listings: { v1: [WOLT] },
    contractVersion: "0.80.3",
    locationId: "site-7",
    org: { id: "org-1", displayName: "Aurora Group" },
  });
});
test.afterEach(() => bridge.stop());

async function openIntake(page: Page, venue: DemoVenue, path = "/settings/delivery") {
  await signIn(page, venue, "owner", path);
  await expect(page.getByRole("heading", { name: "Order intake" }).first()).toBeVisible();
}

/** Everything the device keeps on disk, and every venue setting, as one text. */
async function everythingStored(venue: DemoVenue): Promise<string> {
  const settings = await venue.invoke<[string, string][]>("list_venue_config");
  const files = readdirSync(venue.dataDir, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile() && /\.(json|log|txt)$/.test(entry.name))
    .map((entry) => readFileSync(join(entry.parentPath, entry.name), "utf8"));
  return JSON.stringify(settings) + files.join("\n");
}

test("an ordering service that is not reached is said beside its address in the screen's language, without the system's English", async ({
  page,
  venue,
}) => {
  await venue.configure({ locale: { uiLanguage: "de" } });
  await signIn(page, venue, "owner", "/settings/delivery");
  await page.getByRole("button", { name: "Mit Order Bridge verbinden…" }).click();
  const address = page.getByLabel("Adresse");
  await address.fill("http://127.0.0.1:1");
  await page.getByLabel("Registrierungsschlüssel").fill("enr_whatever");
  await page.getByRole("button", { name: "Verbinden", exact: true }).click();
  await expect(address).toHaveAttribute("aria-invalid", "true");
  await expect(address).toHaveAccessibleDescription(
    /^Der Bestelldienst unter http:\/\/127\.0\.0\.1:1 war nicht erreichbar — die Adresse und die Internetverbindung dieses Terminals prüfen\.( \(.+\))?$/,
  );
  // What the system said in English is set into no German sentence.
  await expect(address).not.toHaveAccessibleDescription(/refused|connect|error|io:/i);
  await expect(page.getByLabel("Registrierungsschlüssel")).toHaveValue("enr_whatever");
});

test("a master connects with a one-time key, maps its storefront and starts receiving; the secret stays out of every setting", async ({
  page,
  venue,
}) => {
  const said: string[] = [];
  page.on("console", (message) => said.push(message.text()));
  await openIntake(page, venue);
  await expect(page.getByText("Sell on the delivery platforms, from this terminal")).toBeVisible();
  await shots(page, "intake-offer");
  await page.getByRole("button", { name: "Connect to Order Bridge…" }).click();
  // A build that names no hosted service asks for the address as the one way in, and says nothing of another.
  await expect(page.getByRole("heading", { name: "Ordering service" })).toBeVisible();
  await expect(page.getByText(/Other ways to connect|nothing else to type/)).toHaveCount(0);

  const key = page.getByLabel("Enrollment key");
  const address = page.getByLabel("Address");
  await address.fill("http://192.168.1.20:8080");
  await key.fill("enr_whatever");
  await page.getByRole("button", { name: "Connect", exact: true }).click();
  await expect(page.getByText(/only allowed to this machine \(localhost\)/)).toBeVisible();
  expect(bridge.requestsTo("POST /delivery/auth/enroll")).toHaveLength(0);

  // An address where nothing answers is named beside the address, and the key stays typed.
  await address.fill("http://127.0.0.1:1");
  await page.getByRole("button", { name: "Connect", exact: true }).click();
  await expect(
    page.getByText(/^Could not reach the ordering service at http:\/\/127\.0\.0\.1:1 — check/),
  ).toBeVisible();
  await expect(address).toHaveAttribute("aria-invalid", "true");
  await expect(key).toHaveValue("enr_whatever");
  expect(await venue.stored("intake_device")).toBeNull();

  // A key that another device has used already is refused by the bridge, and nothing is kept.
  const used = bridge.issueEnrollmentKey(["v1"]);
  await fetch(`${bridge.baseUrl}/delivery/auth/enroll`, {
    method: "POST",
    body: JSON.stringify({ enrollmentKey: used, deviceName: "elsewhere" }),
  });
  await address.fill(bridge.baseUrl);
  await key.fill(used);
  await page.getByRole("button", { name: "Connect", exact: true }).click();
  await expect(page.getByText("enrollment key already used")).toBeVisible();
  expect(await venue.stored("intake_device")).toBeNull();

  await key.fill(bridge.issueEnrollmentKey(["v1"]));
  await page.getByRole("button", { name: "Connect", exact: true }).click();
  await expect(page.getByText("This key unlocked bridge venue: Aurora Harbour")).toBeVisible();
  await expect(page.getByText("Site: site-7")).toBeVisible();
  const storefront = page
    .getByRole("region", { name: "Aurora Harbour" })
    .or(page.getByLabel("Aurora Harbour"));
  await expect(storefront.first()).toContainText("orders arrive via the ordering service");
  await shots(page, "intake-confirm");
  await page.getByRole("button", { name: "Start receiving orders" }).click();
  await expect(page.getByText("Order intake is on — orders will arrive as they are placed")).toBeVisible();

  await expect(page.getByRole("tab", { name: "Platforms" })).toBeVisible();
  await expect(
    page.getByText("Open on").or(page.getByText("orders arrive via the ordering service")).first(),
  ).toBeVisible();
  const config = Object.fromEntries(await venue.invoke<[string, string][]>("list_venue_config"));
  expect(JSON.parse(config["intake.venueMap"] ?? "[]")).toEqual([
    { bridgeVenueId: "v1", brands: ["house"], fallbackBrand: "house" },
  ]);
  expect(JSON.parse(config["intake.bridge"] ?? "{}")).toEqual({ baseUrl: bridge.baseUrl });
  await shots(page, "intake-platforms");

  const [device] = bridge.devices.values();
  expect(device?.deviceSecret).toBeTruthy();
  expect(await everythingStored(venue)).not.toContain(device?.deviceSecret ?? "never");
  expect(said.join("\n")).not.toContain(device?.deviceSecret ?? "never");

  await page.getByRole("tab", { name: "Status" }).click();
  await expect(page.getByText("Terminal contract v0.79.0 · order bridge 0.80.3")).toBeVisible();
  await expect(page.getByText(/newer contract than this terminal/)).toBeVisible();
  await expect(page.getByText("Aurora Group")).toBeVisible();
  await expect(page.getByText("Enrolled — the credential is on this master.")).toBeVisible();
  await expect(page.getByText("1 of 2 endpoints live")).toBeVisible();
  await shots(page, "intake-status");
});

test("another device edits the venue's intake settings but leaves connecting to the master, which keeps the secret", async ({
  page,
  venue,
  pair,
}) => {
  const credential = bridge.enrollDevice(["v1"]);
  await venue.store("intake_device", credential);
  await venue.configure({ "intake.bridge": { baseUrl: bridge.baseUrl } });
  const terminal = await pair();
  await expect
    .poll(async () => JSON.stringify(await terminal.invoke("list_venue_config")))
    .toContain(bridge.baseUrl);
  expect(await everythingStored(terminal)).not.toContain(credential.deviceSecret);
  expect(await terminal.stored("intake_device")).toBeNull();
  await signIn(page, terminal, "owner", "/settings/delivery");
  await expect(
    page.getByText("Connecting happens on the venue's master — that is where the credential lives."),
  ).toBeVisible();
  await expect(page.getByRole("button", { name: "Connect to Order Bridge…" })).toHaveCount(0);

  // Once the master receives, the terminal says so rather than asking to be connected.
  await venue.configure({
    "intake.enabled": "true",
    "intake.venueMap": [{ bridgeVenueId: "v1", brands: ["house"], fallbackBrand: "house" }],
  });
  await expect(page.getByText(`Configured — orders arrive for 1 brand via ${bridge.baseUrl}`)).toBeVisible();
  await expect(page.getByText("Order intake is on. Connect it to start receiving.")).toHaveCount(0);
  await expect(
    page.getByText("Connecting happens on the venue's master — that is where the credential lives."),
  ).toBeVisible();
  await shots(page, "intake-terminal");
});

const connected = (venue: DemoVenue) => connectIntake(venue, bridge);

test("the receiving tab saves what was typed by its rules, and a map that lost its brands is refused while intake runs", async ({
  page,
  venue,
}) => {
  await connected(venue);
  await openIntake(page, venue, "/settings/delivery?subtab=receiving");
  await page.getByRole("textbox", { name: "Prep time", exact: true }).fill("0");
  await page.getByRole("textbox", { name: "The acceptance window", exact: true }).fill("0");
  await page.getByRole("combobox", { name: "Bridge disconnected" }).click();
  await page.getByRole("option", { name: "Buzz" }).click();
  await shots(page, "intake-receiving");
  await page.getByRole("button", { name: "Save" }).click();
  await expect
    .poll(async () => Object.fromEntries(await venue.invoke<[string, string][]>("list_venue_config")))
    .toMatchObject({
      "intake.acceptWindowMinutes": "0",
      "intake.notCollectedAfterMinutes": "60",
    });
  const config = Object.fromEntries(await venue.invoke<[string, string][]>("list_venue_config"));
  expect(JSON.parse(config["intake.autoAccept"] ?? "{}")).toMatchObject({
    enabled: false,
    prepTimeMinutes: 15,
  });
  expect(JSON.parse(config["intake.chimes"] ?? "{}")).toMatchObject({ disconnected: "buzz" });

  await page.getByRole("tab", { name: "Platforms" }).click();
  await expect(page.getByText("open/closed not reported yet")).toBeVisible();
  // A long refusal keeps to two lines, with all of it a press away; the listings read before stay.
  const refusal = `upstream said: ${JSON.stringify({ detail: "x".repeat(1000) })}`;
  // Other reads of the listings run beside this one (the open check re-reads them): each is refused alike.
  for (let read = 0; read < 6; read += 1) {
    bridge.answerNext("GET /delivery/venues/:venueId/platforms", { status: 502, body: { error: refusal } });
  }
  await page.getByRole("button", { name: "Refresh" }).click();
  await page.getByRole("button", { name: "View details" }).click();
  await expect(page.getByRole("dialog").locator("pre")).toContainText('"detail": "xxxx');
  await page.getByRole("dialog").getByRole("button", { name: "Close" }).last().click();
  await expect(page.getByText(/Showing what the ordering service last reported/).first()).toBeVisible();
  await expect(page.getByText("open/closed not reported yet")).toBeVisible();

  // The account's venues start from the saved map.
  await page.getByRole("button", { name: "Venues at this site" }).click();
  await expect(page.getByText("This key unlocked bridge venue: Aurora Harbour")).toBeVisible();
  await expect(page.getByRole("combobox", { name: "Brand" })).toHaveText(/Café Aurora/);
  await page.getByRole("button", { name: "Cancel" }).click();

  await page.getByRole("button", { name: "Change brands" }).click();
  await page.getByRole("button", { name: "Stop receiving here" }).click();
  await page.getByRole("button", { name: "Confirm: stop receiving" }).click();
  await expect(page.getByText("order intake needs at least one complete brand mapping")).toBeVisible();
  await page.getByRole("button", { name: "Discard changes" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Discard changes" }).click();

  await page.getByRole("tab", { name: "Status" }).click();
  await page.getByRole("button", { name: "Turn off order intake…" }).click();
  await expect(page.getByRole("alertdialog")).toContainText("The venue stays OPEN on the delivery platforms");
  await page.getByRole("button", { name: "Turn off", exact: true }).click();
  await page.getByRole("button", { name: "Turn order intake back on" }).click();
  await expect(page.getByText("Order intake is on — orders will arrive as they are placed")).toBeVisible();
  await expect(page.getByRole("tab", { name: "Platforms" })).toBeVisible();
});

test("the listing page pauses the store until a time, sends a week past midnight, the prep time and reviews deductions", async ({
  page,
  venue,
}) => {
  bridge.adjustments.set("v1/wolt", [
    {
      id: "a1",
      orderExternalId: "W1",
      amountMinor: -300,
      currency: "eur",
      description: "Late",
      receivedAt: "2026-01-12T10:00:00Z",
    },
    {
      id: "a2",
      orderExternalId: "W2",
      amountMinor: -450,
      currency: "eur",
      description: "Missing item",
      receivedAt: "2026-01-12T11:00:00Z",
    },
  ]);
  await connected(venue);
  await venue.configure({ "intake.adjustmentsReviewed": { "v1::wolt": "2026-01-12T10:30:00Z" } });
  // A draft survives a look at a listing.
  await openIntake(page, venue, "/settings/delivery?subtab=receiving");
  await page.getByRole("textbox", { name: "Prep time", exact: true }).fill("20");
  await page.getByRole("tab", { name: "Platforms" }).click();
  await page
    .getByRole("button", { name: /Aurora Harbour/ })
    .first()
    .click();
  await expect(page.getByRole("button", { name: "All platforms" })).toBeVisible();
  await expect(page.getByRole("navigation", { name: "Listing" })).toContainText("Deductions1");
  await expect(page.getByText("Orders land under")).toBeVisible();
  await expect(page.getByText("Unsaved changes")).toBeVisible();
  await shots(page, "intake-listing-overview");

  // Its only closure is until a chosen time: the pause waits for one.
  await page.getByRole("button", { name: "Pause orders" }).click();
  const pause = page.getByRole("dialog", { name: "Pause orders on Wolt" });
  await expect(pause.getByRole("button", { name: "Pause orders" })).toBeDisabled();
  await pause.getByLabel("Closed until").fill("2031-05-04T18:30");
  await pause.getByRole("button", { name: "Pause orders" }).click();
  await expect(page.getByText("Orders are paused on the platform.")).toBeVisible();
  const [paused] = bridge.requestsTo("PUT /delivery/venues/:venueId/platforms/:platform/status");
  expect(paused?.body).toMatchObject({ state: "closed", duration: "until", reason: "too_busy" });

  await page.getByLabel("Default prep time").fill("181");
  const onWolt = page.getByRole("region", { name: "On Wolt" });
  await expect(onWolt.getByRole("button", { name: "Save" })).toBeDisabled();
  await page.getByLabel("Default prep time").fill("45");
  await onWolt.getByRole("button", { name: "Save" }).click();
  await expect(page.getByText(/45 min, sent from this terminal/)).toBeVisible();
  expect(
    bridge.requestsTo("PUT /delivery/venues/:venueId/platforms/:platform/pace").map((r) => r.body),
  ).toEqual([{ defaultPrepMinutes: 45 }]);

  await page.getByRole("button", { name: "Opening times" }).click();
  await page.getByRole("button", { name: "Set regular hours on Wolt…" }).click();
  const hours = page.getByRole("dialog", { name: "Regular hours on Wolt" });
  // The draft starts from the venue's own week, which keeps Friday open.
  const friday = hours.getByRole("group", { name: "Friday" });
  await friday.getByLabel("From").fill("22:00");
  await friday.getByLabel("Until").fill("02:00");
  await shots(page, "intake-listing-hours");
  await hours.getByRole("button", { name: "Send regular hours" }).click();
  await expect(page.getByText("Wolt accepted the regular hours.")).toBeVisible();
  const [sent] = bridge.requestsTo("PUT /delivery/venues/:venueId/platforms/:platform/opening-times");
  expect((sent?.body as { windows?: unknown[] } | undefined)?.windows).toContainEqual({
    openingDay: "FRIDAY",
    openingTime: "22:00",
    closingDay: "SATURDAY",
    closingTime: "02:00",
  });

  bridge.catalogs["v1/wolt"] = {
    items: [
      { sku: "a", name: "Flat white", price: 360, priceOriginal: 400, currency: "EUR", available: true },
      { sku: "b", name: "Croissant", price: 250, currency: "EUR", available: true },
      { sku: "c", name: "Toast", price: 500, currency: "EUR", available: true },
    ],
    mappings: [{ externalItemId: "a", posVariantId: "espresso" }],
    pageSize: 2,
  };
  await page.getByRole("button", { name: "Promotions" }).click();
  await expect(page.getByText("1 of 3 listed products are discounted, all at 10% off.")).toBeVisible();
  await expect(page.getByText("3 products on the platform · 1 mapped")).toBeVisible();
  await shots(page, "intake-listing-promotions");

  await page.getByRole("button", { name: /^Deductions/ }).click();
  await expect(page.getByText("Missing item")).toBeVisible();
  await page.getByRole("button", { name: "Mark 1 as reviewed" }).click();
  await expect(
    page.getByText("Marked as reviewed. Nothing was hidden — only the count cleared."),
  ).toBeVisible();
  const config = Object.fromEntries(await venue.invoke<[string, string][]>("list_venue_config"));
  expect(JSON.parse(config["intake.adjustmentsReviewed"] ?? "{}")).toEqual({
    "v1::wolt": "2026-01-12T11:00:00Z",
  });
  await shots(page, "intake-listing-deductions");

  bridge.addOrder(
    newOrder({ venueId: "v1", platform: "wolt", displayCode: "W42", placedAt: new Date().toISOString() }),
  );
  await page.getByRole("button", { name: "Orders", exact: true }).click();
  await expect(page.getByText(/^Orders for Aurora Harbour on Wolt/)).toBeVisible();
  const row = page.getByRole("button", { name: /#W42/ });
  await expect(row).toContainText("Not accepted here");
  await row.click();
  await expect(page.getByRole("dialog")).toContainText("#W42");
  await shots(page, "intake-listing-orders");
});

test("Glovo's credentials pass through to the bridge, the history names the venue it could not read, and forget keeps the venue's records", async ({
  page,
  venue,
}) => {
  bridge.listings.v1?.push({
    platform: "glovo",
    venueName: "Aurora Harbour",
    venueType: "restaurant",
    enabled: true,
    connection: { state: "not_connected" },
  });
  bridge.addVenue({ venueId: "v2", venueName: "Aurora Pier" });
  await connectIntake(venue, bridge, {
    "intake.venueMap": [
      { bridgeVenueId: "v1", brands: ["house"], fallbackBrand: "house" },
      { bridgeVenueId: "v2", brands: ["house"], fallbackBrand: "house" },
    ],
    "intake.commissionTerms": {
      "v1::wolt": [
        { from: "2026-01-01", rateBp: 2500, base: "basket", vatOnCommissionBp: 0, perOrderMinor: 0 },
      ],
    },
  });

  await openIntake(page, venue, "/settings/delivery?subtab=history");
  // The open check may cover the page for its first ten seconds.
  await expect(page.getByRole("alert").filter({ hasText: /v2: / })).toBeVisible({ timeout: 20_000 });
  await shots(page, "intake-history");

  await page.getByRole("tab", { name: "Platforms" }).click();
  await page.getByRole("button", { name: "Connect a platform…" }).click();
  const dialog = page.getByRole("dialog", { name: "Connect a platform" });
  await dialog.getByRole("button", { name: /^Glovo/ }).click();
  await dialog.getByLabel("Client ID").fill("client-9");
  await dialog.getByLabel("Client secret").fill("s3cret-value");
  const connect = dialog.getByRole("button", { name: "Connect", exact: true });
  await expect(connect).toBeDisabled();
  await dialog.getByLabel("Chain ID").fill(" chain-1 ");
  await shots(page, "intake-glovo-credentials");
  await connect.click();
  await expect(
    dialog.getByText("Glovo accepted the credentials. Refresh the platform listing to see it live."),
  ).toBeVisible();
  expect(bridge.credentials.get("v1/glovo")).toEqual({
    credentials: { clientId: "client-9", clientSecret: "s3cret-value" },
    externalIds: { chainId: "chain-1" },
  });
  await expect(dialog.getByLabel("Client secret")).toHaveValue("");
  await dialog.getByRole("button", { name: "Close" }).first().click();

  await page.getByRole("tab", { name: "Status" }).click();
  await page.getByRole("button", { name: "Disconnect and forget…" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Disconnect and forget" }).click();
  await expect(
    page.getByText("Order intake disconnected — configuration and credential removed"),
  ).toBeVisible();
  await expect(page.getByText("Sell on the delivery platforms, from this terminal")).toBeVisible();
  expect(await venue.stored("intake_device")).toBeNull();
  expect(await venue.stored("intake_platform_venues")).toBeNull();
  const config = Object.fromEntries(await venue.invoke<[string, string][]>("list_venue_config"));
  expect(config["intake.enabled"]).toBe("false");
  expect(config["intake.venueMap"]).toBe("[]");
  expect(config["intake.commissionTerms"]).toContain("v1::wolt");
});

test("on a phone the tab that a link opens is scrolled into sight, and the intake glyph fits its rail", async ({
  page,
  venue,
}) => {
  await connected(venue);
  await page.setViewportSize({ width: 390, height: 844 });
  await openIntake(page, venue, "/settings/delivery?subtab=status");
  const status = page.getByRole("tab", { name: "Status" });
  await expect(status).toHaveAttribute("aria-selected", "true");
  // Whole but for a pixel's fraction.
  await expect(status).toBeInViewport({ ratio: 0.95 });
  await shots(page, "intake-status-phone");
  // The rail's intake glyph keeps its listing count whole.
  await expect(page.getByRole("button", { name: /^Order intake:/ })).toBeInViewport({ ratio: 0.95 });
  await page.getByRole("tab", { name: "Platforms" }).click();
  await expect(page.getByRole("tab", { name: "Platforms" })).toBeInViewport({ ratio: 0.95 });
});

test("the bridge's history opens an order with how it was paid and what the customer thought of it", async ({
  page,
  venue,
}) => {
  await connected(venue);
  bridge.addOrder(
    newOrder({
      venueId: "v1",
      displayCode: "R7",
      state: "completed",
      payment: { method: "card", state: "paid", provider: "Adyen", reference: "psp-88231" },
      review: { rating: 2, maxRating: 5, comment: "Fries were cold", reviewedAt: new Date().toISOString() },
    }),
  );
  await openIntake(page, venue, "/settings/delivery?subtab=history");
  const row = page.getByRole("button", { name: /#R7/ });
  await expect(row).toContainText("★ 2/5 LOW 💬");
  await row.click();
  const details = page.getByRole("dialog", { name: /#R7/ });
  await expect(details.getByRole("img", { name: "2 of 5 stars" })).toBeVisible();
  await expect(details).toContainText("“Fries were cold”");
  await expect(details).toContainText(/Payment\s*✓ Card \(online\) · Adyen/);
  await expect(details).toContainText(/Payment ref\s*psp-88231/);
  await details.getByText("Payment ref").scrollIntoViewIfNeeded();
  await shots(page, "intake-history-details");
});
