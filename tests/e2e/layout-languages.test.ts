import { join } from "node:path";
import type { Page } from "@playwright/test";
import { pageLanguageOf } from "@/i18n/languages";
import { cutTexts } from "./support/cut-texts.ts";
import { ROOT } from "./support/host.ts";
import { DEMO_STAFF, expect, open, signIn, test } from "./support/index.ts";
import { ringUp, sendTab } from "./support/sales.ts";
import { LANGUAGES_WITH_TEXTS, VENUE_DATA, wordsOf } from "./support/texts.ts";
import { button } from "./support/till.ts";

const NARROW = { width: 430, height: 900 };
const WIDE = { width: 1366, height: 768 };

/** With SHOTS set, saves the screen at the narrow size and, for a look at the same texts, at a desktop's. */
async function pictures(page: Page, name: string) {
  if (!process.env.SHOTS) return;
  const folder = join(ROOT, ".cache/shots");
  await page.screenshot({ path: join(folder, `${name}-narrow.png`), animations: "disabled" });
  await page.setViewportSize(WIDE);
  await page.waitForTimeout(300);
  await page.screenshot({ path: join(folder, `${name}-wide.png`), animations: "disabled" });
  await page.setViewportSize(NARROW);
  await page.waitForTimeout(300);
}

/** Waits until the page has drawn what it fetched, in its fonts. */
async function settled(page: Page) {
  await page.waitForLoadState("networkidle");
  await page.evaluate(() => document.fonts.ready.then(() => undefined));
  await page.waitForTimeout(200);
}

// One test per language, so that they run side by side; each walks the screens that staff and guests see most.
test.describe.configure({ mode: "parallel" });
for (const language of LANGUAGES_WITH_TEXTS) {
  test(`every text of the main screens fits at the narrow size in ${language}`, async ({
    page,
    venue,
    context,
  }) => {
    const t = wordsOf(language);
    const faults: string[] = [];
    const look = async (screen: string, on = page) => {
      await settled(on);
      for (const text of await on.evaluate(cutTexts, { data: VENUE_DATA, numbers: true }))
        faults.push(`${language} · ${screen}: ${text}`);
      await pictures(on, `layout-${language}-${screen}`);
    };
    await venue.configure({
      locale: { uiLanguage: language, currency: { symbolPosition: "before" } },
      "displays.orderDisplay": { enabled: true },
    });
    await venue.submit("register.open", { openingFloatMinor: 10000 });
    await page.setViewportSize(NARROW);

    await open(page, venue);
    await expect(page.locator("html")).toHaveAttribute("lang", pageLanguageOf(language));
    await expect(page.getByText(t("tessaron.login.who_is_working"))).toBeVisible();
    await look("sign-in");
    await page.getByText(DEMO_STAFF.owner.name).click();
    await expect(page.getByText(t("tessaron.login.pin_for", { name: DEMO_STAFF.owner.name }))).toBeVisible();
    await look("sign-in-pin");

    await signIn(page, venue, "owner");
    await button(page, t("tessaron.order.new")).first().click();
    const dialog = page.getByRole("dialog").last();
    const takeAway = dialog.getByRole("radio", { name: t("tessaron.order_type.take_away"), exact: true });
    await expect(takeAway).toBeVisible();
    await look("new-order");
    await takeAway.click();
    await button(dialog, t("tessaron.order.open")).click();
    const order = page.getByRole("complementary", { name: t("tessaron.order.order") });
    await expect(order.getByRole("heading")).toContainText(t("tessaron.order_type.take_away"));
    await page.getByRole("radio", { name: t("tessaron.order.catalog"), exact: true }).click();
    for (const name of ["Espresso", "Croissant"]) {
      await page.getByRole("searchbox").fill(name);
      await button(page.getByRole("region", { name: t("tessaron.order.catalog") }), name).click();
    }
    await look("till-catalog");
    await page.getByRole("radio", { name: t("tessaron.order.order"), exact: true }).click();
    await expect(order.getByRole("listitem").filter({ hasText: "Croissant" })).toBeVisible();
    await look("till-order");

    await button(order, t("tessaron.order.pay")).click();
    await expect(button(dialog, t("tessaron.order.send_then_pay"))).toBeVisible();
    await look("send-first");
    await button(dialog, t("tessaron.order.send_then_pay")).click();
    await expect(page.getByRole("region", { name: t("tessaron.payment.title") })).toBeVisible();
    await look("pay");

    await signIn(page, venue, "owner", "/register");
    await expect(page.getByRole("heading", { name: t("tessaron.register.title") }).first()).toBeVisible();
    await look("register");

    await signIn(page, venue, "owner", "/reports");
    await expect(page.getByRole("tablist").first()).toBeVisible();
    await look("reports");

    await signIn(page, venue, "owner", "/settings");
    await expect(page.getByRole("heading", { name: t("tessaron.settings.title") }).first()).toBeVisible();
    await look("settings");
    // A page of the settings, whose title stands between the way back and the search.
    await signIn(page, venue, "owner", "/settings/data");
    await expect(page.getByRole("heading", { name: t("tessaron.data.title") }).first()).toBeVisible();
    await look("settings-data");

    await sendTab(venue, "Ana", [
      ["espresso", 180],
      ["croissant", 220, 2],
    ]);
    await signIn(page, venue, "owner", "/?kds=1");
    await expect(page.getByText("Ana").first()).toBeVisible();
    await look("kitchen");

    const guest = await context.newPage();
    await guest.setViewportSize(NARROW);
    const shown = await ringUp(venue, { items: { espresso: 1, "pastel-de-nata": 2, "orange-juice": 1 } });
    await open(guest, venue, "/?display=order");
    await venue.invoke("set_display_focus", { orderId: shown.id });
    await expect(guest.getByRole("list")).toContainText("Orange juice");
    await look("customer-display", guest);

    expect(faults, "texts cut short").toEqual([]);
  });
}
