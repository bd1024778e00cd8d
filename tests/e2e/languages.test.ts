import type { Locator, Page } from "@playwright/test";
import { choose, press } from "./support/controls.ts";
import { expect, shots, signIn, test } from "./support/index.ts";
import { listeningPrinter, networkPrinter } from "./support/printers.ts";
import { ringUp } from "./support/sales.ts";
import { wordsOf } from "./support/texts.ts";
import { cashierAtOpenTill } from "./support/till.ts";

/** A German text of the screens, by its key. */
const german = wordsOf("de");

test("a refusal that comes in English is shown in the screen's language", async ({ page, venue }) => {
  await venue.configure({ locale: { uiLanguage: "de" } });
  await signIn(page, venue, "owner", "/settings/data");
  await expect(page.locator("html")).toHaveAttribute("lang", "de");
  await press(page, german("tessaron.data.clear_button"));
  await page.getByLabel(german("tessaron.data.type_name").replace(/:.*$/, "")).fill("Aurora");
  await page.getByLabel(german("tessaron.data.reason")).fill("Probe");
  await press(page, german("tessaron.data.clear_confirm"));
  const approve = german("tessaron.approval.approve");
  await page.getByRole("dialog").getByRole("button", { name: "Olivia Hart" }).click();
  await page.getByRole("button", { name: approve }).waitFor();
  await page.keyboard.type("1111");
  await page.getByRole("button", { name: approve }).click();
  const said = german("tessaron.data.name_differs");
  await expect(page.getByRole("alert")).toHaveText(said);
  await expect(page.getByText("the venue name does not match")).toHaveCount(0);
});

async function sellAnEspresso(page: Page, venue: Parameters<typeof cashierAtOpenTill>[1]) {
  const till = await cashierAtOpenTill(page, venue);
  await till.openTakeAway();
  await till.tap("Espresso");
  await till.sendAndPay();
  await till.takeAndSettle();
}

test("a till whose screen is English prints its receipt in the venue's language", async ({ page, venue }) => {
  const printer = await listeningPrinter();
  try {
    await venue.configure({
      locale: { uiLanguage: "de" },
      printers: [networkPrinter("a1b2c3d4", "Counter", printer.port, ["receipt"])],
    });
    await venue.store("user_preferences", { language: "en" });
    await sellAnEspresso(page, venue);
    await expect(page.locator("html")).toHaveAttribute("lang", "en");

    await expect.poll(() => printer.jobs.length, { timeout: 10_000 }).toBe(1);
    const text = printer.jobs[0]?.toString("latin1") ?? "";
    expect(text).toContain(german("receipt.title"));
    expect(text).toMatch(new RegExp(`${german("receipt.total")}: +\\d`));
    expect(text).not.toContain("SALES RECEIPT");
  } finally {
    printer.server.close();
  }
});

test("the Documents page says before the first receipt that a printer prints nothing of the venue's script", async ({
  page,
  venue,
}) => {
  await venue.configure({
    locale: { uiLanguage: "he" },
    printers: [
      networkPrinter("a1b2c3d4", "Counter", 9100, ["receipt"]),
      { ...networkPrinter("e5f6a7b8", "Bar", 9101, ["receipt"]), encoding: "utf8" },
    ],
  });
  await venue.store("user_preferences", { language: "en" });
  await signIn(page, venue, "owner", "/settings/documents");
  // A receipt left to itself prints in the venue's language, and the page says so.
  await expect(page.getByText("— Venue language —")).toBeVisible();
  const warning = page.getByText(/prints nothing at all on Counter \(ascii\)/);
  await expect(warning).toBeVisible();
  await expect(page.getByText(/Where the firmware of Counter prints UTF-8, choose “utf8”/)).toBeVisible();
  await expect(page.getByText(/“translit” prints Hebrew in Latin letters/)).toBeVisible();
  // The printer that carries every letter is not named.
  await expect(page.getByText(/on Bar \(utf8\)/)).toHaveCount(0);
  await warning.scrollIntoViewIfNeeded();
  await shots(page, "documents-language-warning");
  await page.setViewportSize({ width: 390, height: 844 });
  await warning.scrollIntoViewIfNeeded();
  await shots(page, "documents-language-warning-phone");
  // Any language of the screens may be the receipt's own, and the warning follows the one chosen.
  await choose(page, "Language", "العربية");
  await expect(page.getByText(/^Arabic prints nothing at all on Counter \(ascii\)/)).toBeVisible();
  await expect(page.getByText(/^Hebrew prints nothing/)).toHaveCount(0);
});

test("in German the Languages switch says how it is switched on, and an e-mail's example is a German address", async ({
  page,
  venue,
}) => {
  await venue.configure({
    locale: { uiLanguage: "de" },
    "purchasing.enabled": "true",
    "inventory.enabled": "true",
  });
  await signIn(page, venue, "owner", "/settings/modules");
  await page.getByRole("switch", { name: "Sprachen" }).click();
  await expect(
    page.getByText("Um Sprachen einzuschalten, hier eine zweite Sprache für den Katalog hinzufügen."),
  ).toBeVisible();
  await expect(page).toHaveURL(/\/settings\/languages/);

  await signIn(page, venue, "manager", "/purchasing");
  await press(page, german("tessaron.purchasing.new_supplier"));
  const email = page.getByRole("dialog").getByLabel("E-Mail");
  await email.fill("bestellung bei sol");
  await expect(email).toHaveAccessibleDescription(/wie einkauf@lieferant\.de ein/u);
});

test("in German at 1366 the online orders' entry beside its count and the close's first step read whole", async ({
  page,
  venue,
}) => {
  await venue.configure({ locale: { uiLanguage: "de" }, "intake.enabled": "true" });
  await venue.submit("external_order.receive", {
    platform: "wolt",
    brand: "house",
    orderType: "delivery",
    channel: "delivery",
    isPreOrder: false,
    externalOrderId: "wolt-1",
    displayCode: "W1029",
    paymentType: "prepaid",
    items: [{ externalId: "1", name: "Espresso", qty: 1, unitPriceMinor: 220, modifiers: [] }],
    totalMinor: 220,
  });
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await ringUp(venue, { tabName: "Rui", items: { fries: 1 } });
  await page.setViewportSize({ width: 1366, height: 768 });
  await signIn(page, venue, "manager", "/register");
  const whole = (label: Locator) =>
    label.evaluate(
      // A pixel's rounding aside, nothing of the text lies past its box; in a low window the lines stand close,
      // and a letter's descent may reach a third of the type's size below them.
      (element) =>
        element.scrollWidth <= element.clientWidth + 1 &&
        element.scrollHeight <=
          element.clientHeight + Number.parseFloat(getComputedStyle(element).fontSize) / 3,
    );
  const entry = page.getByRole("link", { name: /Onlinebestellungen/ }).getByText("Onlinebestellungen");
  await expect(entry).toBeVisible();
  expect(await whole(entry)).toBe(true);

  await press(page, "Kasse schließen");
  const step = page.getByRole("dialog").getByRole("listitem").filter({ hasText: "Offene Bestellungen" });
  await expect(step).toHaveAttribute("aria-current", "step");
  expect(await whole(step)).toBe(true);
});

for (const [language, close] of [
  ["de", "Kasse schließen"],
  ["fr", "Fermer la caisse"],
] as const) {
  test(`in ${language} on a phone the close's steps break only between words`, async ({ page, venue }) => {
    await venue.configure({ locale: { uiLanguage: language } });
    await venue.submit("register.open", { openingFloatMinor: 0 });
    // An order left open adds the first and longest step.
    await ringUp(venue, { tabName: "Rui", items: { fries: 1 } });
    await page.setViewportSize({ width: 390, height: 844 });
    await signIn(page, venue, "manager", "/register");
    await press(page, close);
    const steps = page.getByRole("dialog").getByRole("list").first().getByRole("listitem");
    await expect(steps).toHaveCount(4);
    // Each word of a step's name is drawn on one line, and inside the screen.
    const broken = await steps.evaluateAll((items) =>
      items.flatMap((item) => {
        const text = item.firstChild as Text;
        return [...(text.textContent ?? "").matchAll(/\S+/gu)].flatMap((word) => {
          const range = document.createRange();
          range.setStart(text, word.index);
          range.setEnd(text, word.index + word[0].length);
          const rects = [...range.getClientRects()];
          return rects.length === 1 && (rects[0]?.right ?? 0) <= innerWidth ? [] : [word[0]];
        });
      }),
    );
    expect(broken).toEqual([]);
    await shots(page, `close-steps-phone-${language}`);
  });
}
