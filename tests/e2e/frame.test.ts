import type { Page } from "@playwright/test";
import { DEMO_IDENTITY, DEMO_MENU, expect, installProbe, open, shots, signIn, test } from "./support";
import { PIXEL } from "./support/backoffice-server";
import { wordsOf } from "./support/texts";

const menuEntry = (page: Page, name: string) =>
  page.getByRole("navigation", { name: "Main menu" }).getByRole("link", { name });

test("a new device becomes a master with the standalone defaults, and stays one", async ({ page, host }) => {
  await open(page, host);
  await shots(page, "welcome");
  await page.getByRole("button", { name: "Start a new venue" }).click();

  await expect.poll(() => host.stored("sync_last_pull")).not.toBeNull();
  expect(await host.invoke("get_device_profile")).toMatchObject({ role: "master" });
  expect(await host.setting("brands")).toBe('[{"slug":"house","name":"House"}]');
  expect(await host.setting("venue.currencyDigits")).toBe("2");

  await open(page, host);
  await expect(page.getByRole("button", { name: "Start a new venue" })).toBeHidden();
});

test("the signed-in person and the preferences outlast a restart, until logging out", async ({
  page,
  venue,
}) => {
  await venue.store("user_preferences", { appearance: { themeMode: "dark" }, display: { fontScale: 14 } });
  await signIn(page, venue, "manager");
  await page.goto("about:blank");
  await venue.stop();
  await venue.start();
  await open(page, venue);

  await expect(page.getByRole("complementary").first()).toContainText("Marco SilvaManager");
  await expect(page.locator("html")).toHaveClass(/dark/);
  await expect(page.locator("html")).toHaveCSS("font-size", "14px");

  await page.getByRole("button", { name: "Log out" }).click();
  await expect(page.getByRole("button", { name: "Log out" })).toBeHidden();
  await expect.poll(() => venue.stored("active_staff_id")).toBeNull();
});

test("a screen or a service that throws takes nothing else with it", async ({ page, venue, sources }) => {
  await installProbe(page);
  await signIn(page, venue, "owner", "/broken", sources);
  await expect(page.getByRole("heading", { name: "This screen stopped working" })).toBeVisible();
  await page.getByText("Technical details").click();
  await expect(page.getByText('{"code":7}')).toBeVisible();
  await shots(page, "crash");

  await menuEntry(page, "Probe").click();
  await page.getByRole("button", { name: "Break services" }).click();
  await expect(page.getByText("The fiscal device has stopped.")).toBeVisible();
  await expect(page.getByText("Kitchen calls have stopped.")).toBeVisible();
  await expect(page.getByRole("heading", { name: "Probe" })).toBeVisible();
  await shots(page, "stopped-services");
});

test("screens follow modules, permissions, formats and the catalog as they change", async ({
  page,
  venue,
  sources,
}) => {
  await installProbe(page);
  await signIn(page, venue, "manager", "/shelves", sources);
  await expect(page).toHaveURL(/probe$/);
  await expect(page.getByText("€1,234.50")).toBeVisible();
  await expect(menuEntry(page, "Drawer")).toContainText("Closed");

  await venue.submit("register.open", { openingFloatMinor: 10000 });
  await venue.configure({ "inventory.enabled": true, locale: { currency: { decimalSeparator: "comma" } } });
  await expect(menuEntry(page, "Drawer")).toContainText("Open");
  await expect(page.getByText("1.234,50 €")).toBeVisible();
  await menuEntry(page, "Shelves").click();
  await expect(page.getByRole("heading", { name: "Shelves" })).toBeVisible();

  await expect(page.getByText("Vinho verde")).toBeVisible();
  const imageUrl = "local://catalog/bottle.png";
  const payload = JSON.stringify(DEMO_MENU).replace(
    '"Vinho verde"}',
    `"Green wine"},"imageUrl":"${imageUrl}"`,
  );
  await venue.invoke("images_put", {
    url: imageUrl,
    contentType: "image/png",
    base64: PIXEL.toString("base64"),
  });
  await venue.invoke("set_catalog_cache", { brand: "house", etag: "next", payload });
  await expect(page.getByText("Green wine")).toBeVisible();
  await expect(page.getByRole("img", { name: "Bottle" })).toBeVisible();

  await venue.invoke("staff_update", {
    id: venue.staff.manager.id,
    role: "waiter",
    actorStaffId: venue.staffId,
  });
  await expect(page).toHaveURL(/probe$/);
  await expect(menuEntry(page, "Shelves")).toBeHidden();

  const opening = page.waitForEvent("popup");
  await page.getByRole("button", { name: "Second window" }).click();
  await expect(await opening).toHaveURL(/display=cameras/);
});

test("past midnight the frame names the business day and counts down to closing", async ({
  page,
  venue,
  sources,
}) => {
  const businessDate = await venue.invoke<string>("get_business_date");
  const daysOn = (days: number) =>
    new Date(Date.parse(businessDate) + days * 86_400_000).toISOString().slice(0, 10);
  const openingHours = DEMO_IDENTITY.openingHours.map((range) => ({ ...range, close: "02:15" }));
  await venue.configure({
    "venue.local": { ...DEMO_IDENTITY, openingHours },
    locale: { holidays: [{ date: daysOn(1), name: "Founders’ Day", closed: true }] },
  });
  await venue.store("user_preferences", { display: { showTradingDay: true } });
  // 00:30 in Lisbon's winter and 01:30 in its summer.
  await page.clock.setFixedTime(`${daysOn(1)}T00:30:00Z`);
  await installProbe(page);
  await signIn(page, venue, "owner", "/probe", sources);

  await expect(page.getByText(/^Business day · /)).toBeVisible();
  await expect(page.getByText(/^(1h )?45m until closing$/)).toBeVisible();
  await expect(page.getByText("Tomorrow · Founders’ Day · closed")).toBeVisible();
  await shots(page, "frame");
});

test("older date preferences are carried over and apply to the clock", async ({ page, venue }) => {
  await venue.store("date_time_preferences", { timeFormat: "12h" });
  await signIn(page, venue);

  await expect(page.locator("aside time")).toHaveText(/^\d\d:\d\d\s[AP]M$/);
  expect(await venue.stored("date_time_preferences")).toBeNull();
  expect(await venue.stored("user_preferences")).toMatchObject({
    dateTime: { dateFormat: "venue", timeFormat: "12h" },
    display: { fontScale: 18 },
  });
});

test("a troubled link is a band or covers the window, and clears itself", async ({
  page,
  venue,
  sources,
}) => {
  const setLink = (link: string) =>
    page.evaluate(async ({ path, link }) => (await import(path)).useDeviceStore.setState({ link }), {
      path: "/src/domain/device.ts",
      link,
    });
  await signIn(page, venue, "owner", "/", sources);

  await setLink("stale");
  await expect(page.getByRole("alert")).toContainText(
    "Connection to the master lost — data may be out of date",
  );
  await setLink("identity_mismatch");
  await shots(page, "identity-mismatch");
  await page.getByRole("button", { name: "Reset this device" }).click();
  await expect(page.getByRole("dialog")).toContainText("This terminal holds the venue records");
  await setLink("live");
  await expect(page.getByText("The master's identity changed")).toBeHidden();
});

/** Every module that brings a screen of its own to the side menu. */
const EVERY_MODULE = Object.fromEntries(
  [
    "floor",
    "reservations",
    "intake",
    "kiosk",
    "inventory",
    "purchasing",
    "supply",
    "customers",
    "cameras",
    "email",
  ].map((module) => [`${module}.enabled`, "true"]),
);

/** Each entry of the side menu, with whether it shows whole in the part of its list that the column shows. */
function sideMenu(page: Page, menu = "Main menu") {
  return page.getByRole("navigation", { name: menu }).evaluate((nav) => {
    const scrollerOf = (element: Element) => {
      for (let at = element.parentElement; at && at !== nav.parentElement; at = at.parentElement)
        if (at.scrollHeight > at.clientHeight + 1 && getComputedStyle(at).overflowY !== "visible") return at;
      return undefined;
    };
    return [...nav.querySelectorAll<HTMLElement>("a, button")].map((entry) => {
      const box = entry.getBoundingClientRect();
      const list = scrollerOf(entry);
      const shown = list?.getBoundingClientRect() ?? { top: 0, bottom: innerHeight };
      // A list that scrolls fades by `--menu-fade` (in rem) at each end that has more beyond it.
      const rem = Number.parseFloat(getComputedStyle(document.documentElement).fontSize);
      const fade = list
        ? (Number.parseFloat(getComputedStyle(list).getPropertyValue("--menu-fade")) || 0) * rem
        : 0;
      const before = list?.dataset.moreBefore !== undefined;
      const after = list?.dataset.moreAfter !== undefined;
      return {
        name: entry.textContent ?? "",
        current: entry.getAttribute("aria-current") === "page",
        whole: box.top >= shown.top - 1 && box.bottom <= shown.bottom + 1 && box.bottom <= innerHeight + 1,
        clear:
          box.top >= shown.top + (before ? fade : 0) - 1 &&
          box.bottom <= shown.bottom - (after ? fade : 0) + 1 &&
          box.bottom <= innerHeight + 1,
        // The list scrolls, and says so by fading where it is cut.
        signed: list !== undefined && (before || after),
      };
    });
  });
}

for (const [text, fontScale, fits, language] of [
  ["the usual text", 18, true, "en"],
  ["the largest text", 20, false, "en"],
  // The longest words of the business day's badge, which broke onto a second line past midnight.
  ["the usual text in French", 18, true, "fr"],
  ["the usual text in Armenian", 18, true, "hy"],
] as const)
  test(`on a till's screen with every module on, the side menu reaches every entry with ${text}`, async ({
    page,
    venue,
  }) => {
    const t = wordsOf(language);
    await venue.configure({
      ...EVERY_MODULE,
      ...(language !== "en" && { locale: { uiLanguage: language } }),
    });
    await venue.store("user_preferences", { display: { fontScale } });
    await page.setViewportSize({ width: 1366, height: 768 });
    // Past midnight, when the header also carries the business day's badge.
    const businessDate = await venue.invoke<string>("get_business_date");
    const nextDay = new Date(Date.parse(businessDate) + 86_400_000).toISOString().slice(0, 10);
    await page.clock.setFixedTime(`${nextDay}T00:30:00Z`);
    await signIn(page, venue, "owner", "/customers");
    const menu = t("tessaron.shell.navigation");
    await expect(page.getByRole("navigation", { name: menu }).locator('[aria-current="page"]')).toBeVisible();
    await expect(page.getByText(t("tessaron.shell.business_day", { date: "" }))).toBeVisible();
    await shots(page, `side-menu-${language}-${fontScale}`);

    const entries = await sideMenu(page, menu);
    if (language === "en")
      expect(entries.map(({ name }) => name)).toEqual(
        expect.arrayContaining([
          "Order entry",
          "Inventory",
          "Purchasing",
          "Supply",
          "Customers",
          "Settings",
          "Log out",
        ]),
      );
    expect(entries.find(({ current }) => current)).toMatchObject({ clear: true });
    if (language === "en") expect(entries.find(({ current }) => current)?.name).toBe("Customers");
    if (fits) expect(entries.filter(({ whole }) => !whole)).toEqual([]);
    else {
      expect(entries.some(({ whole }) => !whole)).toBe(true);
      expect(entries.filter(({ whole, signed }) => !whole && !signed)).toEqual([]);
    }
  });
