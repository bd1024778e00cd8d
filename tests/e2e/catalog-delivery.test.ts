import { type OrderBridge, startOrderBridge } from "../support/order-bridge/index.ts";
import { closeOpenCheckWhenShown, type DemoVenue, expect, shots, signIn, test } from "./support";
import { connectIntake, MANUAL_ACCEPT } from "./support/intake.ts";

let bridge: OrderBridge;

test.beforeEach(({ page }) => closeOpenCheckWhenShown(page));
test.beforeEach(async () => {
  bridge = await startOrderBridge({
    venues: [{ venueId: "v1", venueName: "Aurora Harbour" }],
    listings: {
      v1: [
        {
          platform: "wolt",
          venueName: "Aurora Harbour",
          enabled: true,
          catalogCapabilities: { labelTags: { new: "NEW", vegan: "VEGAN" } },
        },
        {
          platform: "bolt",
          venueName: "Aurora Harbour",
          enabled: false,
          catalogCapabilities: { labelTags: { new: "N" } },
        },
      ],
    },
  });
});
test.afterEach(() => bridge.stop());

const connect = (venue: DemoVenue) =>
  connectIntake(venue, bridge, {
    "intake.autoAccept": MANUAL_ACCEPT,
    // A publish of another menu than this one: everything here is new to it.
    "intake.lastPublished": {
      "v1/wolt": { at: "2026-03-01T10:00:00Z", items: {}, fingerprint: { items: {}, layout: "0" } },
    },
  });

test("the catalog says which listings have changes not yet published and what each platform is sent of an item", async ({
  page,
  venue,
}) => {
  await connect(venue);
  await signIn(page, venue, "owner", "/settings/catalog?brand=house&item=cold-brew");
  const drift = page.getByText(/Wolt · Aurora Harbour: \d+ items not yet published/);
  await expect(drift).toBeVisible();
  await page.getByRole("tab", { name: "Tags", exact: true }).click();
  await expect(page.getByText("Sent to Wolt as: New")).toBeVisible();
  // A switched-off listing is no connected one: Bolt Food is not named.
  await expect(page.getByText(/Sent to Bolt Food/)).toHaveCount(0);
  await expect(page.getByRole("button", { name: /Vegan/ })).toContainText("Wolt");
  await shots(page, "catalog-delivery-badges");

  await page.getByRole("button", { name: "Review and publish" }).click();
  await expect(page).toHaveURL(/\/settings\/delivery\?listing=v1%3A%3Awolt&section=menu/);

  // A rule for a listing this terminal no longer knows keeps showing the listing it names.
  await venue.configure({
    "documents.profiles": [{ id: "old", name: "Old bags" }],
    "documents.assign": [{ match: { platformVenueId: "v9" }, profileId: "old" }],
  });
  await page.goto(page.url().replace(/\/settings\/delivery.*/, "/settings/documents"));
  const listingPickers = page.getByRole("combobox", { name: "Listing" });
  await expect(listingPickers.first()).toHaveText("v9");
  await page.getByRole("button", { name: "Add profile" }).click();
  await page.getByRole("textbox", { name: "Profile name" }).fill("Wolt bags");
  await page.getByRole("button", { name: "Add rule" }).click();
  await listingPickers.last().click();
  await page.getByRole("option", { name: "Aurora Harbour · Wolt, Bolt Food" }).click();
  await shots(page, "documents-listing-rule");
});
