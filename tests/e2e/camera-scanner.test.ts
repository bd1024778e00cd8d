import type { Page } from "@playwright/test";
import type { StockUnitView } from "@/native/bindings.gen";
import { installedChromium } from "../../playwright.config.ts";
import {
  drawEan13,
  drawGs1DataMatrix,
  fakeCamera,
  readWithDmtx,
  readWithZbar,
} from "../support/camera/index.ts";
import { type DemoVenue, expect, shots, signIn, test } from "./support/index.ts";
import { button } from "./support/till.ts";

const PHONE = { width: 390, height: 844 };
const camera = fakeCamera();
test.use({
  viewport: PHONE,
  launchOptions: { executablePath: installedChromium(), args: camera.chromiumArgs },
});

const TOTE_BAG = "4006381333931";
const WATER_CASE = "(01)05901234123457(10)L0T42(17)270100";

async function trackGoods(venue: DemoVenue) {
  await venue.configure({ "inventory.enabled": "true", "inventory.fields": ["lot", "expiry"] });
  for (const catalogItemId of ["tote-bag", "sparkling-water"])
    await venue.submit("inventory.track", { brand: "house", catalogItemId });
}

async function goTo(page: Page, errand: string) {
  await button(page, "More").click();
  await page.getByRole("menuitem", { name: errand }).click();
}

/** Every address that the page asked for outside its own device, which a till without internet never reaches. */
async function stayHome(page: Page, origin: string): Promise<string[]> {
  const strayed: string[] = [];
  await page.context().route("**/*", (route) => {
    const url = route.request().url();
    if (new URL(url).origin === origin || url.startsWith("blob:") || url.startsWith("data:"))
      return route.continue();
    strayed.push(url);
    return route.abort("internetdisconnected");
  });
  return strayed;
}

test("the camera reads goods into a count and into a delivery, with the lot and best-before", async ({
  page,
  venue,
  pair,
}) => {
  const bag = await drawEan13(TOTE_BAG);
  expect(readWithZbar(bag)).toEqual([`EAN-13:${TOTE_BAG}`]);
  const waterCase = await drawGs1DataMatrix(WATER_CASE);
  expect(readWithDmtx(waterCase)).toBe("\u001d010590123412345710L0T42\u001d17270100");

  await trackGoods(venue);
  const phone = await pair("terminal");
  const strayed = await stayHome(page, new URL(phone.url).origin);
  const wasm: string[] = [];
  page.on("request", (request) => request.url().endsWith(".wasm") && wasm.push(request.url()));
  await signIn(page, phone, "manager");

  camera.show(bag);
  await goTo(page, "Stock count");
  await button(page, "Scan with the camera").click();
  const sheet = page.getByRole("dialog");
  await expect(sheet.getByRole("heading", { name: "Tote bag" })).toBeVisible();
  for (const digit of "12") await button(sheet, digit).click();
  await button(sheet, "Save the count").click();
  await expect(button(page, "Tote bag")).toContainText("12 pc");
  await button(page, "Back").click();

  camera.show(waterCase);
  await goTo(page, "Receive goods");
  await button(page, "Delivery without an order").click();
  await button(page, "Scan with the camera").click();
  await expect(sheet.getByRole("heading", { name: "Sparkling water" })).toBeVisible();
  await expect(sheet.getByLabel("Batch code")).toHaveValue("L0T42");
  await expect(sheet.getByLabel("Expiry date")).toHaveValue("2027-01-31");
  await button(sheet, "6").click();
  await button(sheet, "Done").click();
  await button(page, "Receive 1 line").click();

  const stock = async (id: string) =>
    (await venue.invoke<StockUnitView[]>("inventory_stock")).find((unit) => unit.id === id);
  await expect
    .poll(() => stock("item:house:sparkling-water"))
    .toMatchObject({
      onHandMilli: 6000,
      nextExpiry: "2027-01-31",
    });
  expect(await stock("item:house:tote-bag")).toMatchObject({ onHandMilli: 12000 });
  const movements = await venue.invoke<{ lot: string | null }[]>("inventory_movements", {
    stockUnitId: "item:house:sparkling-water",
  });
  expect(movements).toMatchObject([{ lot: "L0T42" }]);
  // Its reader came from the device itself, like everything else that the page loaded.
  expect(wasm.length).toBeGreaterThan(0);
  expect(wasm.every((url) => url.startsWith(phone.url))).toBe(true);
  expect(strayed).toEqual([]);
});

test("a code that leads nowhere is told in the sheet, which goes on looking", async ({
  page,
  venue,
  pair,
}) => {
  await trackGoods(venue);
  await venue.submit("inventory.untrack", { stockUnitId: "item:house:sparkling-water" });
  const phone = await pair("terminal");
  await signIn(page, phone, "manager");

  camera.show(await drawGs1DataMatrix(WATER_CASE));
  await goTo(page, "Stock count");
  await button(page, "Scan with the camera").click();
  const sheet = page.getByRole("dialog");
  await expect(sheet).toContainText(
    "That product is not tracked, so it is not on this count. Receive a delivery of it or track it first.",
  );
  await shots(page, "camera-scanner-miss");
  await button(sheet, "Close").click();
  await expect(sheet).toHaveCount(0);
});

test("without a camera the scanner says so, and a typed code finds the goods", async ({
  playwright,
  venue,
  pair,
}) => {
  // A browser of its own, which has no camera at all.
  const browser = await playwright.chromium.launch({ executablePath: installedChromium(), args: [] });
  const page = await browser.newPage({ viewport: PHONE });
  await trackGoods(venue);
  await signIn(page, await pair("terminal"), "manager");
  await goTo(page, "Stock count");
  await button(page, "Scan with the camera").click();
  const sheet = page.getByRole("dialog");
  await expect(sheet).toContainText("No camera was found on this device.");
  await expect(sheet).toContainText("Type the code below instead");
  const code = sheet.getByLabel("Code");
  await expect(code).toBeFocused();
  await shots(page, "camera-scanner-none");

  await code.fill("0000000000017");
  await code.press("Enter");
  await expect(sheet.getByRole("alert")).toHaveText("No product or pack carries that code.");
  await expect(code).toHaveValue("0000000000017");

  await code.fill(`(01)0${TOTE_BAG}`);
  await button(sheet, "Find").click();
  await expect(sheet.getByRole("heading", { name: "Tote bag" })).toBeVisible();
  await browser.close();
});
