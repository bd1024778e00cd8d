import { readdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { pageLanguageOf } from "@/i18n/languages";
import { expect, keepEnglish, open, shots, test } from "./support";
import { choose, press } from "./support/controls";
import { ROOT } from "./support/host";

test.use({ timezoneId: "Europe/Lisbon" });

/** Passes whatever steps follow the menu. */
async function finish(page: Page) {
  const button = page.getByRole("button", { name: /^(Continue|Finish)$/ });
  while ((await button.textContent()) !== "Finish") {
    await button.click();
    await expect(button).toBeEnabled();
  }
  await button.click();
}

test("a country of several time zones suggests its main one", async ({ page, host }) => {
  await open(page, host);
  await page.getByRole("button", { name: "Start a new venue" }).click();
  await keepEnglish(page);
  await page.getByLabel("Venue name").fill("Kranich");
  await choose(page, "Country", "Germany");
  await expect(page.getByLabel("Currency")).toContainText("EUR");
  await expect(page.getByLabel("Time zone")).toContainText("Berlin");
  await expect(page.getByText("Choose the time zone to go on.")).toBeHidden();
  await choose(page, "Country", "Spain");
  await expect(page.getByLabel("Time zone")).toContainText("Madrid");
  await expect(page.getByRole("button", { name: "Continue" })).toBeEnabled();
});

test("from an empty directory to a signed-in till with a menu", async ({ page, host }) => {
  await open(page, host);
  await page.getByRole("button", { name: "Start a new venue" }).click();
  await keepEnglish(page);
  await expect(page.getByLabel("Country")).toHaveText("Portugal");
  await page.getByLabel("Venue name").fill("Lumen");
  await choose(page, "Country", "Georgia");
  await expect(page.getByLabel("Currency")).toContainText("GEL");
  await page.getByLabel("VAT rate").fill("18");
  await shots(page, "first-run-venue");
  await press(page, "Continue");
  await press(page, "Continue");

  await page.getByLabel("Your name").fill("Nino");
  await page.getByLabel("PIN", { exact: true }).fill("0412");
  await page.getByLabel("PIN again").fill("0413");
  await expect(page.getByRole("button", { name: "Continue" })).toBeDisabled();
  await expect(page.getByText("Type the same PIN twice to go on.")).toBeVisible();
  await page.getByLabel("PIN again").fill("0412");
  await press(page, "Continue");
  await shots(page, "first-run-modules");
  while (await page.getByLabel("Item 1", { exact: true }).isHidden()) await press(page, "Continue");

  await page.getByLabel("Item 1", { exact: true }).fill("Khachapuri");
  await page.getByLabel("Price of item 1").fill("14,5");
  await shots(page, "first-run-menu");
  await finish(page);
  await expect(page.getByText("Nino", { exact: true })).toBeVisible();
  await shots(page, "first-run-till");
  await expect(page.getByRole("button", { name: /Khachapuri.*14\.50/ })).toBeVisible();

  // A restart publishes the venue's own documents again, and must find the same venue in them.
  await open(page, host);
  await expect(page.getByText("Nino", { exact: true })).toBeVisible();
  const published = ["venue.name", "venue.country", "venue.currency", "venue.timezone", "venue.vatRateBp"];
  expect(await Promise.all(published.map((key) => host.setting(key)))).toEqual([
    "Lumen",
    "GE",
    "GEL",
    "Asia/Tbilisi",
    "1800",
  ]);
  expect(await host.invoke("get_catalog", { brand: "house" })).toContain(
    '"name":{"ka-GE":"Khachapuri"},"priceMinor":1450',
  );
  expect(await host.setting("catalog.languages")).toBe('["ka-GE"]');
  expect(await host.setting("catalog.itemNoun")).toBe('{"house":"dish"}');
  expect(await host.invoke("get_roles")).toEqual(
    expect.arrayContaining(["owner", "manager", "cashier"].map((role) => expect.objectContaining({ role }))),
  );

  await page.getByRole("button", { name: "Log out" }).click();
  await page.getByRole("button", { name: /Nino/ }).click();
  await page.keyboard.type("0412\n");
  await expect(page.getByRole("navigation", { name: "Main menu" })).toBeVisible();
});

test("a declined wizard stays away, is opened again, and can lead to a back office", async ({
  page,
  host,
}) => {
  await host.invoke("setup_master");
  await open(page, host);
  await press(page, "Set up later");
  await expect(page.getByRole("button", { name: "Set up the venue" })).toBeVisible();

  await open(page, host);
  await press(page, "Set up the venue");
  await keepEnglish(page);
  await page.getByLabel("Venue name").fill("Loja");
  await press(page, "Continue");
  await page.getByRole("radio", { name: /^Shop/ }).click();
  await press(page, "Continue");
  await page.getByLabel("Your name").fill("Rui");
  for (const label of ["PIN", "PIN again"]) await page.getByLabel(label, { exact: true }).fill("2468");
  const backoffice = page.getByRole("radio", { name: /^Connect a backoffice/ });
  while (await backoffice.isHidden()) await press(page, "Continue");
  await backoffice.click();
  await finish(page);
  await expect(page.getByLabel("Pairing code")).toBeVisible();
  await expect(page.getByRole("button", { name: "Set up the venue" })).toBeHidden();
  expect(await host.setting("catalog.itemNoun")).toBe('{"house":"product"}');
});

test("a venue still being set up takes no catalog language until its first run is answered or declined", async ({
  page,
  host,
}) => {
  await host.invoke("setup_master");
  await host.configure({ "venue.name": "Loja" });
  await open(page, host);
  await expect(page.getByRole("button", { name: "Set up the venue" })).toBeVisible();
  expect(await host.setting("catalog.languages")).toBeNull();

  await host.store("first_run_dismissal", "declined");
  await open(page, host);
  await expect.poll(() => host.setting("catalog.languages")).toBe('["en-US"]');
  expect(JSON.parse((await host.setting("locale")) ?? "{}")).toMatchObject({ uiLanguage: "en" });
});

test("the first run asks first for the language, of those whose texts are here, and Settings offer the same", async ({
  page,
  host,
}) => {
  const withTexts = readdirSync(join(ROOT, "web/src/i18n/locales")).length;
  await host.invoke("setup_master");
  await open(page, host);
  await expect(page.getByRole("heading", { name: "Choose your language" })).toBeVisible();
  const tiles = page.locator("[data-slot=tile][lang]");
  await expect(tiles).toHaveCount(withTexts);
  await expect(tiles.filter({ hasText: "English" })).toHaveAttribute("aria-pressed", "true");
  await shots(page, "first-run-language");

  // Choosing one turns the wizard to it at once, the right way round.
  await tiles.filter({ hasText: "العربية" }).click();
  await expect(page.locator("html")).toHaveAttribute("lang", "ar");
  await expect(page.locator("html")).toHaveAttribute("dir", "rtl");
  await tiles.filter({ hasText: "English" }).click();
  await expect(page.locator("html")).toHaveAttribute("dir", "ltr");
  await press(page, "Continue");

  await page.getByLabel("Venue name").fill("Loja");
  await press(page, "Continue");
  await press(page, "Continue");
  await page.getByLabel("Your name").fill("Rui");
  for (const label of ["PIN", "PIN again"]) await page.getByLabel(label, { exact: true }).fill("2468");
  await finish(page);
  await expect(page.getByText("Rui", { exact: true })).toBeVisible();
  expect(JSON.parse((await host.setting("locale")) ?? "{}")).toMatchObject({ uiLanguage: "en" });

  for (const [path, label, inherited] of [
    ["/settings/device", "Language", ["Venue setting", "System"]],
    ["/settings/locale", "Interface language", ["Follow each device"]],
  ] as const) {
    await open(page, host, path);
    await page.getByLabel(label, { exact: true }).click();
    const options = page.getByRole("option");
    await expect(options).toHaveCount(inherited.length + withTexts);
    await expect(options.first()).toHaveText(inherited[0]);
    await expect(options.filter({ hasText: "Deutsch" })).toHaveCount(1);
    await page.keyboard.press("Escape");
  }
});

test("a first run with a floor offers its editor, and one with kitchen stations names its kitchen", async ({
  page,
  host,
}) => {
  await host.invoke("setup_master");
  await open(page, host);
  await keepEnglish(page);
  await page.getByLabel("Venue name").fill("Lumen");
  await press(page, "Continue");
  await press(page, "Continue");
  await page.getByLabel("Your name").fill("Nino");
  for (const label of ["PIN", "PIN again"]) await page.getByLabel(label, { exact: true }).fill("0412");
  await press(page, "Continue");

  const floor = page.getByRole("switch", { name: "Floor and tables" });
  const kitchen = page.getByRole("switch", { name: "Kitchen stations" });
  await floor.click();
  if (!(await kitchen.isChecked())) await kitchen.click();
  await expect(
    page.getByText("The tables are drawn on the floor plan, under Settings → Floor."),
  ).toBeVisible();
  await expect(page.getByRole("checkbox", { name: "Open the floor plan when set-up is done" })).toBeChecked();
  await expect(page.getByText("Every dish goes to one station, Kitchen.")).toBeVisible();
  await shots(page, "first-run-modules-floor");
  await press(page, "Continue");
  await page.getByLabel("Item 1", { exact: true }).fill("Khachapuri");
  await page.getByLabel("Price of item 1").fill("14,5");
  await finish(page);

  await expect(page).toHaveURL(/\/settings\/floor$/);
  expect(JSON.parse((await host.setting("stations")) ?? "null")).toEqual([
    { id: "kitchen", name: "Kitchen", output: "screen" },
  ]);

  // The kitchen's call names the kitchen as the venue calls it.
  const [owner] = await host.invoke<{ id: string }[]>("get_staff");
  const catalog = await host.invoke<string>("get_catalog", { brand: "house" });
  const catalogItemId = /"id":"([^"]+)","name":\{"[^"]+":"Khachapuri"\}/.exec(catalog)?.[1] ?? "";
  const opened = await host.submit(
    "order.open",
    { orderType: "take_away", channel: "takeaway", brand: "house" },
    owner?.id,
  );
  const orderId = opened.events[0]?.orderId as string;
  await host.submit(
    "item.add",
    { orderId, brand: "house", catalogItemId, qty: 1, unitPriceMinor: 1450 },
    owner?.id,
  );
  await host.submit("order.send", { orderId }, owner?.id);
  const [ticket] = await host.invoke<{ id: string; station: string }[]>("get_kds_tickets", {
    station: null,
    includeServed: false,
  });
  expect(ticket?.station).toBe("kitchen");
  await host.submit("ticket.flag", { ticketId: ticket?.id ?? "", reason: "come_here" }, "kds");
  await expect(page.getByRole("dialog").getByRole("heading")).toHaveText("Kitchen needs you");
});

test("the first run's buttons stay inside a phone's screen in every language", async ({ page, host }) => {
  // Two steps in each of 30 languages, some 120 screens, over which a busy machine takes more than half a minute.
  test.setTimeout(120_000);
  await host.invoke("setup_master");
  await page.setViewportSize({ width: 390, height: 844 });
  await open(page, host);
  const footer = page.locator("form > footer");
  const tiles = page.locator("[data-slot=tile][lang]");
  await expect(tiles.first()).toBeVisible();
  const outside = () =>
    footer.evaluate((box) =>
      [...box.querySelectorAll("button")]
        .filter((button) => {
          const { left, right } = button.getBoundingClientRect();
          return left < 0 || right > innerWidth || button.scrollWidth > button.clientWidth;
        })
        .map((button) => button.textContent),
    );
  const faults: string[] = [];
  for (const language of await tiles.evaluateAll((all) =>
    all.map((tile) => tile.getAttribute("lang") ?? ""),
  )) {
    await tiles.and(page.locator(`[lang="${language}"]`)).click();
    await expect(page.locator("html")).toHaveAttribute("lang", pageLanguageOf(language));
    const onTheLanguage = await outside();
    // The second step has the way back too.
    await footer.locator("button[type=submit]").click();
    await expect(footer.locator("button")).toHaveCount(3);
    for (const text of [...onTheLanguage, ...(await outside())]) faults.push(`${language}: “${text}”`);
    await footer.locator("button").nth(1).click();
    await expect(tiles.first()).toBeVisible();
  }
  expect(faults, "buttons past the screen's edge").toEqual([]);
});

test.describe("in Arabic", () => {
  test.use({ locale: "ar-AE" });

  test("on a phone the welcome keeps the product's name on one line of its title", async ({ page, host }) => {
    await page.setViewportSize({ width: 390, height: 844 });
    await open(page, host);
    const title = page.getByRole("heading", { level: 1 });
    await expect(title).toContainText("Tessaron POS");
    await expect(page.locator("html")).toHaveAttribute("lang", "ar");

    // The title filled its first line up to "Tessaron" and put "POS" alone on the second.
    const lines = await title.evaluate((heading) => {
      const text = heading.firstChild as Text;
      const range = document.createRange();
      range.setStart(text, text.data.indexOf("Tessaron POS"));
      range.setEnd(text, text.data.indexOf("Tessaron POS") + "Tessaron POS".length);
      return new Set([...range.getClientRects()].map(({ top }) => Math.round(top))).size;
    });
    expect(lines).toBe(1);
    await shots(page, "welcome-narrow-ar");
  });
});
