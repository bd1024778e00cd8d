import { type OrderBridge, startOrderBridge, syncStatus } from "../support/order-bridge/index.ts";
import { closeOpenCheckWhenShown, type DemoVenue, expect, shots, signIn, test } from "./support";
import { connectIntake, MANUAL_ACCEPT } from "./support/intake.ts";

let bridge: OrderBridge;

const platformItem = (sku: string, name: string, price: number) => ({
  sku,
  name,
  price,
  currency: "EUR",
  available: true,
  images: [],
  categories: [{ name: "Coffee" }],
});

test.beforeEach(({ page }) => closeOpenCheckWhenShown(page));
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
          catalogCapabilities: {
            supportsMenuAuthoring: true,
            supportsOptionGroups: true,
            labelTags: { new: "NEW", vegan: "VEGAN" },
          },
        },
      ],
    },
    catalogs: {
      "v1/wolt": {
        items: [platformItem("espresso", "Espresso", 200), platformItem("wolt-only", "Muffin", 300)],
        categories: [{ id: "c1", name: "Coffee" }],
        publishAsJob: true,
      },
    },
  });
});
test.afterEach(() => bridge.stop());

const connect = (venue: DemoVenue) => connectIntake(venue, bridge, { "intake.autoAccept": MANUAL_ACCEPT });

const listingPage = (section: string) =>
  `/settings/delivery?${new URLSearchParams({ listing: "v1::wolt", section })}`;

test("a listing's items are matched by SKU, its menu published as a job, and the record kept", async ({
  page,
  venue,
}) => {
  await connect(venue);
  await venue.configure({ "inventory.enabled": "true" });
  await venue.submit("inventory.receive", {
    lines: [{ brand: "house", catalogItemId: "espresso", qtyMilli: 7000 }],
  });
  await signIn(page, venue, "owner", listingPage("mapping"));
  // The brand is named as staff know it, not by its id.
  await expect(page.getByText(/items on this terminal's Café Aurora catalog\./)).toBeVisible();
  const suggested = page.getByRole("region", { name: /Suggested matches/ });
  await expect(suggested).toContainText("Espresso → Espresso");
  await expect(suggested).toContainText("SKU");
  await suggested.getByRole("button", { name: "Apply 1 match" }).click();
  await expect(page.getByRole("region", { name: "Mapped (1)", exact: true })).toContainText("espresso");
  const unmapped = page.getByRole("region", { name: /On the platform, not mapped/ });
  await unmapped.getByRole("button", { name: "Map to catalog item" }).click();
  await unmapped.getByPlaceholder("Search the catalog — name, id or section…").fill("croiss");
  await unmapped.getByRole("option", { name: /^Croissant/ }).click();
  await expect(page.getByRole("region", { name: "Mapped (2)", exact: true })).toContainText("wolt-only");
  expect(
    bridge.requestsTo("PUT /delivery/venues/v1/platforms/wolt/mappings/:sku").map((request) => request.body),
  ).toEqual([{ posVariantId: "croissant" }]);
  await shots(page, "delivery-mapping");

  await page.goto(page.url().replace("section=mapping", "section=menu"));
  await expect(page.getByText("The platform's menu", { exact: true })).toBeVisible();
  await page.getByRole("switch", { name: "Publish this terminal's menu to the platform" }).click();
  await expect(
    page.getByText("This listing now publishes the terminal's menu. Nothing has been sent yet."),
  ).toBeVisible();
  const labels = page.getByRole("region", { name: "Labels on Wolt" });
  await expect(labels.getByRole("switch", { name: "Send New" })).toBeChecked();
  await expect(labels.getByRole("switch", { name: "Send Vegetarian" })).toBeDisabled();
  await shots(page, "delivery-menu");

  await page.getByRole("button", { name: "Review and publish" }).click();
  const review = page.getByRole("dialog", { name: "What publishing would change" });
  await expect(review).toContainText("1 item would be removed");
  await expect(review).toContainText("Muffin");
  await expect(review).toContainText("1 item would change price");
  const availability = review.getByRole("region", { name: "Availability included in this publish" });
  await expect(availability).toContainText(/With stock quantities: 1 · Availability only: \d+/);
  await expect(availability).toContainText("Inventory is on.");
  await shots(page, "delivery-review");
  // The job's end is told on the stream before the publish's own answer is back.
  bridge.answerNext("POST /delivery/venues/v1/platforms/wolt/publish", { delayMs: 1500 });
  await review.getByRole("button", { name: "Publish" }).click();
  await expect(page.getByText("Sending", { exact: false }).first()).toBeVisible();
  await expect
    .poll(() => bridge.requestsTo("POST /delivery/venues/v1/platforms/wolt/publish").length)
    .toBe(1);
  const [publish] = bridge.requestsTo("POST /delivery/venues/v1/platforms/wolt/publish");
  const body = publish?.body as { posItems: { sku: string; labels: string[] }[]; platformOnly: string };
  expect(body.platformOnly).toBe("zero");
  expect(body.posItems.find((item) => item.sku === "cold-brew")?.labels).toEqual(["new"]);
  // The review's counts are what goes up: the counted espresso with its seven, the rest availability alone.
  const counted = (body.posItems as { sku: string; stockQuantity?: number }[]).filter(
    (item) => item.stockQuantity !== undefined,
  );
  expect(counted).toEqual([expect.objectContaining({ sku: "espresso", stockQuantity: 7 })]);

  bridge.broadcast("v1", syncStatus("v1", "wolt", "idle"));
  await expect(page.getByText("The platform took the menu.")).toBeVisible({ timeout: 15_000 });
  const stored = JSON.parse(String(await venue.invoke("get_venue_config", { key: "intake.lastPublished" })));
  expect(Object.keys(stored)).toEqual(["v1/wolt"]);
  expect(stored["v1/wolt"].fingerprint.items.espresso).toBeDefined();
  await expect(page.getByText(/Everything here is on Wolt as of your last publish/)).toBeVisible();
});

test("a platform catalog is copied into a new brand, which the listing then books to", async ({
  page,
  venue,
}) => {
  await connect(venue);
  await signIn(page, venue, "owner", listingPage("catalog"));
  await page.getByRole("button", { name: "Copy into the venue's catalog…" }).click();
  const copy = page.getByRole("dialog", { name: "Copy the platform catalog into the venue" });
  await copy.getByLabel("Platform markup to remove").fill("0");
  await expect(copy).toContainText("A whole number from 1 to 99, or blank.");
  await expect(copy.getByRole("button", { name: "Create the brand with 2 items" })).toBeDisabled();
  await copy.getByLabel("Platform markup to remove").fill("25");
  await expect(copy).toContainText("Espresso:");
  await copy.getByLabel("Brand name").fill("Harbour Wolt");
  await shots(page, "delivery-copy");
  await copy.getByRole("button", { name: "Create the brand with 2 items" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Create the brand with 2 items" }).click();
  await expect(
    page.getByText("Harbour Wolt was created with 2 items and is live at the terminals"),
  ).toBeVisible({
    timeout: 20_000,
  });
  const map = JSON.parse(String(await venue.invoke("get_venue_config", { key: "intake.venueMap" })));
  expect(map).toEqual([
    expect.objectContaining({ bridgeVenueId: "v1", brands: ["harbour-wolt"], fallbackBrand: "harbour-wolt" }),
  ]);
  const stored = JSON.parse(String(await venue.invoke("get_catalog", { brand: "harbour-wolt" })));
  const copied = stored.brands
    ? stored.brands.find((brand: { brand: string }) => brand.brand === "harbour-wolt")
    : stored;
  const items = copied.sections.flatMap(
    (section: { items: { id: string; priceMinor: number }[] }) => section.items,
  );
  expect(items.map((item: { id: string; priceMinor: number }) => [item.id, item.priceMinor])).toEqual([
    ["espresso", 160],
    ["wolt-only", 240],
  ]);
});

test("in manual mode the platform's own menu is edited in place: a category added, a product renamed", async ({
  page,
  venue,
}) => {
  await connect(venue);
  await signIn(page, venue, "owner", listingPage("menu"));
  await page.getByRole("textbox", { name: "New category name" }).fill("Pastries");
  await page.getByRole("button", { name: "Add the category" }).click();
  await expect(page.getByText("The platform added the category.")).toBeVisible();

  await page.goto(page.url().replace("section=menu", "section=catalog"));
  await page.getByRole("button", { name: /Espresso/ }).click();
  await page.getByRole("button", { name: "Edit this product on the platform" }).click();
  const editor = page.getByRole("dialog", { name: "Edit this product on the platform" });
  await editor.getByRole("textbox", { name: "Name", exact: true }).fill("Espresso doppio");
  // A language's name is sent under its tag; one left blank is not.
  const languages = editor.getByRole("region", { name: "Menu languages" });
  await languages.getByRole("textbox", { name: "Name in English" }).fill("  Double espresso ");
  // Wolt takes items one by one, so the note about rewriting the whole listing is not for it.
  await expect(editor).not.toContainText("takes a menu only as a whole");
  await shots(page, "delivery-product-editor");
  await editor.getByRole("button", { name: "Save to the platform" }).click();
  await expect(page.getByText("The platform took the product.")).toBeVisible();
  const ops = bridge
    .requestsTo("POST /delivery/venues/v1/platforms/wolt/menu")
    .flatMap((request) => (request.body as { ops: unknown[] }).ops);
  expect(ops).toEqual([
    { op: "upsertCategory", path: ["Pastries"] },
    {
      op: "upsertItem",
      item: expect.objectContaining({
        sku: "espresso",
        name: "Espresso doppio",
        basePrice: 200,
        categoryPath: ["Coffee"],
        nameLocalized: { "en-US": "Double espresso" },
      }),
    },
  ]);
  expect(JSON.stringify(ops)).not.toContain("descriptionLocalized");
});

test("a listing priced in another currency is warned of in the review, with what a price lists as", async ({
  page,
  venue,
}) => {
  const [wolt] = bridge.listings.v1 as Record<string, unknown>[];
  if (wolt) wolt.currency = "SEK";
  bridge.listingSettings.set("v1/wolt", { menuMode: "synced" });
  await connect(venue);
  await signIn(page, venue, "owner", listingPage("menu"));
  await page.getByRole("button", { name: "Review and publish" }).click();
  const review = page.getByRole("dialog", { name: "What publishing would change" });
  await expect(review).toContainText("This listing is priced in SEK and this terminal trades in EUR");
  // The platform reads the number sent in its own money: €2.60 becomes 2.60 kronor.
  await expect(review).toContainText(/€2\.60 on this terminal lists as .*2[.,]60.* on the platform/);
  await expect(review).toContainText(/Double espresso €2\.60 → listed as .*2[.,]60/);
  await shots(page, "delivery-review-currency");
});

test("a store's listing speaks of its assortment and products", async ({ page, venue }) => {
  const [wolt] = bridge.listings.v1 as Record<string, unknown>[];
  if (wolt) wolt.venueType = "store";
  bridge.listingSettings.set("v1/wolt", { menuMode: "synced" });
  await connect(venue);
  await signIn(page, venue, "owner", listingPage("menu"));
  await expect(page.getByText("This terminal's assortment", { exact: true })).toBeVisible();
  await expect(page.getByRole("heading", { name: "Publish the assortment" })).toBeVisible();
  await page.getByRole("button", { name: "Review and publish" }).click();
  const review = page.getByRole("dialog", { name: "What publishing would change" });
  await expect(review).toContainText("1 product would be removed");
  await expect(review).toContainText("These are on the platform and not in this terminal's assortment.");
  await expect(review).toContainText(
    /With stock counts: 0 · No stock count, out of stock on the platform: \d+/,
  );
  await shots(page, "delivery-review-store");
});
