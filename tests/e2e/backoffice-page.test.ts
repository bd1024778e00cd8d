import { expect, shots, signIn, test } from "./support";
import { BackofficeServer, PAIRING_CODE } from "./support/backoffice-server";
import { press } from "./support/controls";

let backoffice: BackofficeServer;

test.beforeEach(async () => {
  backoffice = await new BackofficeServer().start();
});

test.afterEach(() => backoffice.stop());

test("a venue pairs, pushes a close after an outage, and takes its own data back", async ({
  page,
  venue,
}) => {
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await signIn(page, venue, "owner", "/settings/backoffice");
  await shots(page, "backoffice-offer");
  await press(page, "Connect a backoffice…");
  await page.getByLabel("Pairing code").fill("000000");
  await page.getByLabel("Address").fill("http://backoffice.example");
  await expect(page.getByRole("button", { name: "Pair" })).toBeDisabled();
  await page.getByLabel("Address").fill(backoffice.url);
  await shots(page, "backoffice-pair");
  await press(page, "Pair");
  await expect(page.getByText("PAIRING_INVALID")).toBeVisible();
  await page.getByLabel("Pairing code").fill(PAIRING_CODE);
  await press(page, "Pair");
  await expect(page.getByText("Connected to Harbour")).toBeVisible();
  await expect(page.getByText("gone.png — HTTP 404")).toBeVisible();
  await shots(page, "backoffice-connected");

  await venue.submit("order.open", { orderType: "take_away", channel: "takeaway", brand: "grill" });
  backoffice.down = true;
  await press(page, "Build & push today");
  await expect(page.getByText("has not gone up yet")).toBeVisible();
  await shots(page, "backoffice-closes");

  // The pull at start fails too, and the till opens all the same.
  await signIn(page, venue, "owner", "/settings/identity");
  await expect(page.getByLabel("Venue name")).toBeDisabled();
  await expect(page.getByLabel("Venue name")).toHaveValue("Harbour");

  backoffice.down = false;
  await signIn(page, venue, "owner", "/settings/backoffice");
  await expect(page.getByRole("row", { name: /Pushed/ })).toContainText("LATE: a day late");
  expect(backoffice.exchangesAt("/v1/close")).toHaveLength(1);

  await press(page, "Disconnect backoffice");
  await page.getByLabel(/Restore the catalog/).click();
  await page.getByLabel(/Restore the identity/).click();
  await page.getByLabel("Type “Harbour” to confirm").fill("harbour!");
  await page.getByLabel("Their PIN").fill("9999");
  await shots(page, "backoffice-disconnect");
  await press(page, "Disconnect");
  await expect(page.locator("[data-type=error]")).toBeVisible();
  expect(await venue.stored("sync_adapter")).toBe("orvo");
  await page.getByLabel("Their PIN").fill(venue.staff.owner.pin);
  await press(page, "Disconnect");
  await expect(page.getByText("This venue runs on its own")).toBeVisible();
  await expect.poll(() => venue.setting("venue.name")).toBe("Café Aurora");
});
