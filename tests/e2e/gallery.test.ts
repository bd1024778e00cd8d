import type { Page } from "@playwright/test";
import { chooseFile, publishedItem } from "./support/catalog.ts";
import { expect, shots, signIn, test } from "./support/index.ts";

async function uploadPhoto(page: Page, width: number, height: number) {
  const source = await page.evaluate(
    (size) => {
      const canvas = Object.assign(document.createElement("canvas"), size);
      canvas.getContext("2d")?.fillRect(0, 0, 100, 100);
      return canvas.toDataURL("image/jpeg");
    },
    { width, height },
  );
  await chooseFile(page, "photo.jpg", Buffer.from(source.replace(/.*,/, ""), "base64"), "image/jpeg");
}

test("an upload is scaled, held once, and can be deleted only while nothing uses it", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", "/settings/gallery");
  const upload = page.getByRole("button", { name: "Upload…" });
  const dialog = page.getByRole("dialog");
  await chooseFile(page, "broken.png", "no picture", "image/png");
  await expect(page.getByText("Could not read the image")).toBeVisible();
  for (let round = 0; round < 2; round++) {
    await uploadPhoto(page, 5000, 3000);
    await expect(upload).toBeEnabled({ timeout: 20_000 });
  }
  const urls = JSON.parse((await venue.setting("gallery.assets")) ?? "");
  expect(urls).toEqual([expect.stringMatching(/\/[0-9a-f]{64}\.jpg$/)]);

  await venue.configure({ "security.coverImage": urls[0] });
  await page.reload();
  await page.getByRole("button", { name: "Lock screen picture" }).click();
  await expect(dialog).toContainText("Resolution: 2560 × 1536 px");
  await expect(dialog.getByRole("button", { name: "Delete" })).toHaveCount(0);

  await venue.configure({ "security.coverImage": "" });
  await page.reload();
  await page.getByRole("region", { name: "Library" }).getByRole("button").click();
  await shots(page, "gallery-image");
  await dialog.getByRole("button", { name: "Delete" }).click();
  await expect(page.getByText("Nothing here yet.")).toBeVisible();
  expect(await venue.setting("gallery.assets")).toBe("[]");
});

test("a product takes a bundled mark as its photo, which outlasts a restart", async ({ page, venue }) => {
  await signIn(page, venue, "owner", "/settings/catalog?brand=house&item=espresso");
  await page.getByRole("button", { name: "Choose photo" }).click();
  await expect(page.getByText("Bundled marks")).toBeVisible();
  await shots(page, "gallery-picker");
  await page
    .getByRole("dialog", { name: "Choose a photo" })
    .getByRole("button", { name: / icon$/ })
    .click();
  await page.getByRole("button", { name: "Save item" }).click();
  await expect.poll(async () => (await publishedItem(venue, "Espresso"))?.imageUrl).toMatch(/\.png$/);

  await signIn(page, venue, "owner", "/settings/gallery");
  await expect(page.getByRole("button", { name: "Espresso" }).locator("img")).toBeVisible();
  await shots(page, "gallery");
});
