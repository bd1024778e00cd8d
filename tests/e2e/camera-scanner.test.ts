import type { Page } from "@playwright/test";
import type { StockMovementView, StockUnitView } from "@/native/bindings.gen";
import { installedChromium } from "../../playwright.config.ts";
import {
  drawEan13,
  drawGs1DataMatrix,
  fakeCamera,
  type Picture,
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
const OTHER_WATER_CASE = "(01)05901234123457(10)L0T43(17)270300";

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

  const sheet = page.getByRole("dialog");
  /** Holds the code up to the camera, and answers the sheet that the scan opened. */
  async function scan(picture: Picture, name: string) {
    camera.show(picture);
    await button(page, "Scan with the camera").click();
    await expect(sheet.getByRole("heading", { name })).toBeVisible();
  }
  const key = async (digits: string) => {
    for (const digit of digits) await button(sheet, digit).click();
  };

  await goTo(page, "Stock count");
  await scan(bag, "Tote bag");
  await key("12");
  await button(sheet, "Save the count").click();
  await expect(button(page, "Tote bag")).toContainText("12 pc");
  await scan(waterCase, "Sparkling water");
  await key("24");
  await shots(page, "camera-scanner-count");
  await button(sheet, "Save the count").click();
  await expect(button(page, "Sparkling water")).toContainText("24 pc");
  await button(page, "Back").click();

  await goTo(page, "Receive goods");
  await button(page, "Delivery without an order").click();
  await scan(bag, "Tote bag");
  await expect(sheet.getByLabel("Batch code")).toHaveValue("");
  await key("5");
  await button(sheet, "Done").click();
  await scan(waterCase, "Sparkling water");
  await expect(sheet.getByLabel("Batch code")).toHaveValue("L0T42");
  await expect(sheet.getByLabel("Expiry date")).toHaveValue("2027-01-31");
  await key("6");
  await shots(page, "camera-scanner-delivery");
  await button(sheet, "Done").click();
  // A case of another lot is a line of its own: the first keeps its lot and its best-before.
  await scan(await drawGs1DataMatrix(OTHER_WATER_CASE), "Sparkling water");
  await expect(sheet.getByLabel("Batch code")).toHaveValue("L0T43");
  await expect(sheet.getByLabel("Expiry date")).toHaveValue("2027-03-31");
  await key("2");
  await button(sheet, "Done").click();
  // Each lot is a row of its own, and either can be opened again.
  await expect(button(page, "Sparkling water")).toHaveText([
    /Batch code: L0T42.*\+6 pc/u,
    /Batch code: L0T43.*\+2 pc/u,
  ]);
  await shots(page, "phone-delivery-lots");
  await button(page, "Sparkling water").first().click();
  await expect(sheet.getByLabel("Batch code")).toHaveValue("L0T42");
  await button(sheet, "Done").click();
  await button(page, "Receive 3 lines").click();

  const stock = async (id: string) =>
    (await venue.invoke<StockUnitView[]>("inventory_stock")).find((unit) => unit.id === id);
  await expect
    .poll(() => stock("item:house:sparkling-water"))
    .toMatchObject({
      onHandMilli: 32000,
      nextExpiry: "2027-01-31",
    });
  expect(await stock("item:house:tote-bag")).toMatchObject({ onHandMilli: 17000, nextExpiry: null });
  const movements = await venue.invoke<StockMovementView[]>("inventory_movements", {
    stockUnitId: "item:house:sparkling-water",
  });
  const received = movements.filter(({ kind }) => kind === "receive");
  expect(received).toHaveLength(2);
  expect(received).toEqual(
    expect.arrayContaining([
      expect.objectContaining({ deltaMilli: 6000, lot: "L0T42", expiresAt: "2027-01-31" }),
      expect.objectContaining({ deltaMilli: 2000, lot: "L0T43", expiresAt: "2027-03-31" }),
    ]),
  );
  expect(movements.filter(({ kind }) => kind === "count")).toMatchObject([{ countedMilli: 24000 }]);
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
  await shots(page, "camera-scanner-typed-miss");

  await code.fill(`(01)0${TOTE_BAG}`);
  await button(sheet, "Find").click();
  await expect(sheet.getByRole("heading", { name: "Tote bag" })).toBeVisible();
  await browser.close();
});
