import type { Page } from "@playwright/test";
import type { CatalogDocument } from "@/domain/catalog/types";
import { DEMO_MENU, expect, type Host, shots, signIn, test } from "./support";
import { choose, press, saveSettingsPage } from "./support/controls";

const openTab = (page: Page, name: string) => page.getByRole("tab", { name, exact: true }).click();
const document = async (host: Host, key: string) => JSON.parse((await host.setting(key)) || "null");
const firstItem = (catalog: CatalogDocument) => catalog.brands[0]?.sections[0]?.items[0];
const publishedItem = async (host: Host) =>
  firstItem(JSON.parse(await host.invoke<string>("get_catalog", { brand: "house" })));

const FIRST_PRICE = firstItem(DEMO_MENU)?.priceMinor ?? 0;

test("a new VAT rate becomes the headline rate, and prices may keep their net", async ({ page, venue }) => {
  await signIn(page, venue, "owner", "/settings/identity");
  await shots(page, "identity");
  await openTab(page, "Legal entity");
  await press(page, "Add an account");
  await page.getByLabel("Account number or IBAN").fill("GB82 WEST 1234 5698 7654 32");
  await shots(page, "identity-legal");
  await openTab(page, "VAT");
  await page.getByLabel("Rate", { exact: true }).first().fill("126");
  await expect(page.getByText("Food and drink: the rate must be between 0% and 100%")).toBeVisible();
  await page.getByLabel("Rate", { exact: true }).first().fill("26");
  await shots(page, "identity-vat");
  await press(page, "Save");

  await expect(page.getByText(/items move from 13% to 26%/)).toBeVisible();
  await shots(page, "identity-reprice");
  await press(page, "Reprice to keep the net");
  await expect
    .poll(() => publishedItem(venue))
    .toMatchObject({ priceMinor: Math.round((FIRST_PRICE * 126) / 113) });
  expect(await venue.setting("venue.vatRateBp")).toBe("2600");
  expect((await document(venue, "venue.legalEntity")).paymentAccounts).toHaveLength(1);
});

test("a new currency converts every amount at the rate given", async ({ page, venue }) => {
  await venue.configure({
    "approvals.voidThresholdMinor": 2000,
    "approvals.compThresholdMinor": 0,
    charges: [
      { id: "cover", label: "Cover", basis: "fixed_per_guest", amountMinor: 150, channels: ["dine_in"] },
    ],
  });
  await signIn(page, venue, "owner", "/settings/identity");
  await choose(page, "Currency", "JPY");
  await press(page, "Change");
  await press(page, "Save");
  await page.getByLabel("1 JPY =").fill("0.005");
  await shots(page, "identity-currency");
  await press(page, "Convert at this rate");

  await expect.poll(() => publishedItem(venue)).toMatchObject({ priceMinor: FIRST_PRICE * 2 });
  expect(await venue.setting("approvals.voidThresholdMinor")).toBe("4000");
  expect(await venue.setting("approvals.compThresholdMinor")).toBe("0");
  expect(await document(venue, "charges")).toMatchObject([{ amountMinor: 300 }]);
  expect((await document(venue, "venue.currencyChanges")).changes).toMatchObject([
    { fromCurrency: "EUR", toCurrency: "JPY", toDigits: 0, rate: { numerator: 5, denominator: 1000 } },
  ]);
});

test("hours are published, and holidays and formats share the locale without loss", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", "/settings/hours");
  await page.getByRole("switch", { name: "Monday" }).click();
  await page.getByRole("group", { name: "Friday" }).getByLabel("Until").fill("0200");
  await shots(page, "hours");
  await openTab(page, "Trading day");
  await choose(page, "The day rolls over at", "04:00");
  await shots(page, "hours-day");
  await openTab(page, "Closures");
  await page.getByLabel("English names").click();
  await press(page, "Add holidays");
  await expect(page.getByLabel("Name", { exact: true }).first()).toHaveValue(/^New Year/);
  await shots(page, "hours-closures");
  await saveSettingsPage(page);
  const week = await document(venue, "openingHours");
  expect(week).toHaveLength(6);
  expect(week).toContainEqual({ day: 4, open: "08:00", close: "02:00" });
  expect(await venue.setting("businessDate.rolloverHour")).toBe("4");

  await signIn(page, venue, "owner", "/settings/locale");
  await page.getByRole("radio", { name: "€12,50" }).click();
  await page.getByLabel("Cash rounding").click();
  await shots(page, "locale");
  await saveSettingsPage(page);
  const locale = await document(venue, "locale");
  expect(locale).toMatchObject({
    holidayCountry: "PT",
    currency: { symbolPosition: "before", decimalSeparator: "comma" },
  });
  expect(locale.holidays.length).toBeGreaterThan(10);
  expect(await document(venue, "payments.cashRounding")).toEqual({ enabled: true, incrementMinor: 5 });
});

test("charges, fees and price lists are stored as the engine reads them", async ({ page, venue }) => {
  await signIn(page, venue, "owner", "/settings/charges");
  await press(page, "Add a charge");
  await expect(page.getByText('"an unnamed row" needs a rate between 0 and 100%')).toBeVisible();
  await page.getByLabel("Label on the receipt").fill("Service ");
  await page.getByLabel("How much").fill("12.5");
  await shots(page, "charges");
  await saveSettingsPage(page);
  expect(await document(venue, "charges")).toEqual([
    {
      id: expect.any(String),
      label: "Service",
      basis: "percent",
      channels: ["dine_in"],
      removalRequiresApproval: true,
      percentBp: 1250,
      appliesToFixedCharges: true,
    },
  ]);

  await signIn(page, venue, "owner", "/settings/payments");
  await press(page, "Add a terminal");
  await page.getByLabel("Terminal name").fill("Bar reader");
  await press(page, "Card");
  await choose(page, "Fee", "Percentage");
  await page.getByLabel("Fee rate").fill("2.5");
  await expect(page.getByText("carries a fee of €1.25")).toBeVisible();
  await choose(page, "Terminal", "Bar reader");
  await shots(page, "payments");
  await saveSettingsPage(page);
  const [terminal] = await document(venue, "payments.terminals");
  expect((await document(venue, "payments.methods"))[1]).toMatchObject({
    terminalId: terminal.id,
    surcharge: { basis: "percent", percentBp: 250 },
  });

  await signIn(page, venue, "owner", "/settings/prices");
  await press(page, "New price list");
  await page.getByLabel("Name").fill("Delivery");
  await page.getByLabel("Change from base").fill("a lot");
  await press(page.getByRole("dialog"), "Save");
  await expect(page.getByText("Enter a percentage like 25 or -50")).toBeVisible();
  await page.getByLabel("Change from base").fill("25");
  await press(page.getByRole("dialog"), "Save");
  await press(page, "Add a rule");
  await shots(page, "prices");
  await saveSettingsPage(page);
  const [list] = (await document(venue, "catalog.priceLists")).lists;
  expect(list).toMatchObject({ name: "Delivery", adjustBp: 2500 });
  expect((await document(venue, "pricing.bindings")).rules).toMatchObject([
    { when: { orderType: "delivery" }, priceListId: list.id },
  ]);
});

test("the orders page keeps one type, a sound returns window and the thresholds", async ({ page, venue }) => {
  await signIn(page, venue, "owner", "/settings/orders");
  await shots(page, "orders-taking");
  const types = page.getByRole("checkbox");
  await types.nth(0).click();
  await types.nth(2).click();
  await expect(types.nth(1)).toBeDisabled();
  await page.getByLabel("Returns window").fill("3651");
  await press(page, "Remove Vegan");
  for (const text of ["No ice", "NO ICE"]) {
    await page.getByLabel("A button of your own").fill(text);
    await page.keyboard.press("Enter");
  }
  await shots(page, "orders-notes");
  await openTab(page, "Catalog");
  await shots(page, "orders-catalog");
  await openTab(page, "Approvals");
  await page
    .getByRole("radiogroup", { name: "Voids" })
    .getByRole("radio", { name: "From an amount" })
    .click();
  await page.getByLabel("Voids from").fill("");
  await page.keyboard.type("0.50");
  await page.getByRole("radiogroup", { name: "Comps" }).getByRole("radio", { name: "Always" }).click();
  await shots(page, "orders-approvals");
  await saveSettingsPage(page);

  const expected = {
    "service.manualOrderTypes": '["take_away"]',
    "orders.defaultType": "take_away",
    "returns.windowDays": "30",
    "approvals.voidThresholdMinor": "50",
    "approvals.compThresholdMinor": "0",
    "approvals.discountThresholdMinor": "",
  };
  for (const [key, text] of Object.entries(expected)) expect(await venue.setting(key), key).toBe(text);
  const blocks = await document(venue, "orders.noteBlocks");
  expect([blocks.length, blocks.at(-1)]).toEqual([12, { text: "No ice" }]);
});

test("the languages module starts on its page, publishes translations and is switched off again", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", "/settings/modules");
  await page.getByRole("switch", { name: "Languages" }).click();
  await expect(page.getByText("None yet.")).toBeVisible();
  await choose(page, "Add a language…", "German");
  await expect(page.getByRole("button", { name: "Remove German" })).toBeVisible();
  await saveSettingsPage(page);
  await expect(page.getByText("Languages saved.")).toBeVisible();
  await openTab(page, "Translations");
  await expect(page.getByRole("heading", { name: "The catalog's translations" })).toBeVisible();
  await expect(page.getByRole("checkbox", { name: /^Only what is missing \(\d+ texts\)$/ })).toBeVisible();
  await page
    .getByRole("row", { name: /Item · name/ })
    .first()
    .getByRole("textbox")
    .fill("Kaffee");
  await shots(page, "translations");
  await saveSettingsPage(page);
  await expect(page.getByText("Translations saved and published.")).toBeVisible();
  expect((await publishedItem(venue))?.name["de-DE"]).toBe("Kaffee");

  await signIn(page, venue, "owner", "/settings/modules");
  await page.getByRole("button", { name: /^Languages/ }).click();
  await shots(page, "modules");
  await page.getByRole("switch", { name: "Languages" }).click();
  await expect.poll(() => document(venue, "catalog.languages")).toEqual(["en-US"]);
});
