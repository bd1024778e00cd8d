import type { Page } from "@playwright/test";
import { newOrder, type OrderBridge, startOrderBridge } from "../support/order-bridge/index.ts";
import { closeOpenCheckWhenShown, type DemoVenue, expect, shots, signIn, test } from "./support";
import { cutTexts } from "./support/cut-texts.ts";
import { connectIntake, MANUAL_ACCEPT } from "./support/intake.ts";
import { ringUp } from "./support/sales.ts";
import { saveSupplier } from "./support/suppliers.ts";
import { LANGUAGES_WITH_TEXTS, VENUE_DATA, wordsOf } from "./support/texts.ts";

/** Every kind of cut a screen can show, the venue's own texts aside. */
const WHOLE = { data: VENUE_DATA, words: true, placeholders: true };

/** Every module that brings a screen or a glyph of its own to the side menu. */
const EVERY_MODULE = Object.fromEntries(
  [
    "floor",
    "reservations",
    "kiosk",
    "inventory",
    "purchasing",
    "supply",
    "customers",
    "cameras",
    "email",
  ].map((module) => [`${module}.enabled`, "true"]),
);

/**
 * The texts of the side menu that do not show whole: a label, a second line or a count that runs past its box or
 * ends in "…", or a count that stands outside its entry, each with its sizes; and a menu whose entries no longer all
 * fit its column, as wrapped labels that made their entries taller would.
 */
function cutInSideMenu(menu: string): string[] {
  const nav = [...document.querySelectorAll("nav")].find((at) => at.getAttribute("aria-label") === menu);
  if (!nav) return [`no menu "${menu}"`];
  const found: string[] = [];
  for (const entry of nav.querySelectorAll<HTMLElement>("a, button")) {
    const outer = entry.getBoundingClientRect();
    for (const part of [entry, ...entry.querySelectorAll<HTMLElement>("*")]) {
      const text = (part.textContent ?? "").trim();
      const style = getComputedStyle(part);
      if (!text || style.display === "inline" || part.classList.contains("sr-only")) continue;
      if (!part.checkVisibility()) continue;
      const box = part.getBoundingClientRect();
      const across = part.scrollWidth > part.clientWidth + 1;
      const down = part.scrollHeight > part.clientHeight + 1 && style.overflowY !== "visible";
      const ellipsis = style.textOverflow === "ellipsis" && part.scrollWidth > part.clientWidth;
      const outside = box.left < outer.left - 1 || box.right > outer.right + 1;
      if (across || down || ellipsis || outside)
        found.push(
          `“${text}” (${part.scrollWidth} in ${part.clientWidth}${outside ? ", outside its entry" : ""})`,
        );
    }
  }
  for (const list of nav.querySelectorAll<HTMLElement>("div"))
    if (list.scrollHeight > list.clientHeight + 1 && getComputedStyle(list).overflowY !== "visible")
      found.push(`the menu scrolls by ${list.scrollHeight - list.clientHeight} px`);
  return [...new Set(found)];
}

let bridge: OrderBridge;
test.beforeEach(async ({ page }) => {
  await closeOpenCheckWhenShown(page);
  bridge = await startOrderBridge({
    venues: [{ venueId: "v1", venueName: "Aurora Harbour" }],
    listings: {
      v1: [
        {
          platform: "wolt",
          venueName: "Aurora Harbour",
          venueType: "restaurant",
          enabled: true,
          status: { isOpen: true, isOnline: true, fetchedAt: new Date().toISOString(), openingTimes: [] },
        },
      ],
    },
  });
});
test.afterEach(() => bridge.stop());

const SIZES = [
  { width: 1366, height: 768 },
  { width: 1280, height: 800 },
] as const;

/** Words may break only where a language breaks them: a word broken between two letters is a word cut. */
const UNBROKEN = "nav * { overflow-wrap: normal !important; word-break: normal !important; }";

async function sideMenuCuts(page: Page, menu: string) {
  await page.evaluate(() => document.fonts.ready.then(() => undefined));
  const style = await page.addStyleTag({ content: UNBROKEN });
  const cuts = await page.evaluate(cutInSideMenu, menu);
  await style.evaluate((element) => (element as Element).remove());
  return cuts;
}

test.describe.configure({ mode: "parallel" });
for (const language of LANGUAGES_WITH_TEXTS)
  test(`every label of the side menu reads whole with its count in ${language}`, async ({ page, venue }) => {
    const t = wordsOf(language);
    await connectIntake(venue, bridge, { "intake.autoAccept": MANUAL_ACCEPT });
    // With the customer display the windows' launchers stand as two tiles.
    await venue.configure({
      ...EVERY_MODULE,
      "displays.orderDisplay": { enabled: true },
      locale: { uiLanguage: language },
    });
    await page.setViewportSize(SIZES[0]);
    await signIn(page, venue, "owner", "/customers");
    bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "W12" }));
    const menu = t("tessaron.shell.navigation");
    const nav = page.getByRole("navigation", { name: menu });
    // The online orders' count of orders waiting, and the intake's count of listings open.
    await expect(nav.getByRole("link", { name: t("tessaron.shell.online_orders") })).toContainText("1");
    await expect(
      nav.getByRole("button", { name: new RegExp(`^${t("tessaron.shell.intake")}`) }),
    ).toContainText("1/1");
    const faults: string[] = [];
    for (const size of SIZES) {
      await page.setViewportSize(size);
      await page.waitForTimeout(200);
      for (const cut of await sideMenuCuts(page, menu)) faults.push(`${size.width}×${size.height}: ${cut}`);
    }
    await shots(page, `side-menu-whole-${language}`);
    expect(faults, "side-menu texts cut short").toEqual([]);
  });

/** A supplier's name as long as a wholesaler's registered one. */
const LONG_SUPPLIER = "Großhandel für Gastronomiebedarf und Frischwaren Rheinland-Pfalz GmbH & Co. KG";

const SCREEN_SIZES = [...SIZES, { width: 390, height: 844 }] as const;

/** Screens where a word of their own was cut in German or French, each made ready as a new owner would find it. */
const SCREENS: {
  name: string;
  sizes?: readonly { width: number; height: number }[];
  ready(page: Page, venue: DemoVenue, t: (key: string) => string): Promise<void>;
}[] = [
  {
    name: "the online orders' board and history",
    async ready(page, venue, t) {
      await connectIntake(venue, bridge, { "intake.autoAccept": MANUAL_ACCEPT });
      await signIn(page, venue, "owner", "/delivery");
      bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "W12" }));
      await expect(page.getByText("#W12")).toBeVisible();
      await page.getByRole("tab", { name: t("tessaron.delivery.tab_history") }).click();
      await expect(page.getByRole("combobox", { name: t("tessaron.delivery.period_filter") })).toBeVisible();
    },
  },
  {
    name: "the register's close with an order left open",
    async ready(page, venue, t) {
      await venue.submit("register.open", { openingFloatMinor: 10000 });
      await ringUp(venue, { tabName: "Rui", items: { fries: 1 } });
      await signIn(page, venue, "manager", "/register");
      await page
        .getByRole("button", { name: t("tessaron.register.close"), exact: true })
        .first()
        .click();
      await expect(page.getByLabel(t("tessaron.register.open_orders_note"))).toBeVisible();
    },
  },
  {
    name: "the suppliers",
    async ready(page, venue) {
      await venue.configure({ "inventory.enabled": "true", "purchasing.enabled": "true" });
      await saveSupplier(venue, LONG_SUPPLIER);
      await signIn(page, venue, "manager", "/purchasing");
      await expect(page.getByRole("listitem", { name: LONG_SUPPLIER })).toBeVisible();
    },
  },
  {
    name: "the customers",
    async ready(page, venue, t) {
      await venue.configure({ "customers.enabled": "true" });
      await signIn(page, venue, "owner", "/customers");
      await expect(
        page.getByRole("searchbox", { name: t("tessaron.customers.search_or_scan") }),
      ).toBeVisible();
    },
  },
  {
    name: "the e-mail settings",
    async ready(page, venue, t) {
      await venue.configure({ "email.enabled": "true" });
      await signIn(page, venue, "owner", "/settings/email");
      await expect(page.getByText(t("tessaron.email.path_placeholder"))).toBeVisible();
    },
  },
  {
    name: "the modules' settings",
    async ready(page, venue) {
      await signIn(page, venue, "owner", "/settings/modules");
      await expect(page.locator("main h1").first()).toBeVisible();
      await page.waitForLoadState("networkidle");
    },
  },
  {
    name: "the floor's settings",
    async ready(page, venue) {
      await signIn(page, venue, "owner", "/settings/floor");
      await expect(page.locator("main h1").first()).toBeVisible();
      await page.waitForLoadState("networkidle");
    },
  },
  {
    name: "the catalog's settings",
    async ready(page, venue) {
      await signIn(page, venue, "owner", "/settings/catalog");
      await expect(page.locator("main h1").first()).toBeVisible();
      await page.waitForLoadState("networkidle");
    },
  },
  // Pickers whose choice is longer than their box, as the printed documents' are even on a till.
  ...["documents", "scanning", "costing", "identity", "device"].map((id) => ({
    name: `the ${id} settings`,
    async ready(page: Page, venue: DemoVenue) {
      await venue.configure({ "inventory.enabled": "true", "costing.enabled": "true" });
      await signIn(page, venue, "owner", `/settings/${id}`);
      await expect(page.locator("main h1").first()).toBeVisible();
      await page.waitForLoadState("networkidle");
    },
  })),
];

for (const language of ["de", "fr"])
  for (const { name, sizes = SCREEN_SIZES, ready } of SCREENS)
    test(`in ${language} every word of ${name} reads whole at a till's and a phone's size`, async ({
      page,
      venue,
    }) => {
      await venue.configure({ locale: { uiLanguage: language } });
      await ready(page, venue, wordsOf(language));
      const faults: string[] = [];
      for (const size of sizes) {
        await page.setViewportSize(size);
        await page.waitForTimeout(300);
        await page.evaluate(() => document.fonts.ready.then(() => undefined));
        for (const cut of await page.evaluate(cutTexts, WHOLE)) faults.push(`${size.width}: ${cut}`);
      }
      await shots(page, `whole-${language}-${name.replace(/\W+/g, "-")}`);
      expect(faults, "texts cut short").toEqual([]);
    });

/** The venue's settings pages, each under `/settings/<id>`. */
const SETTINGS_PAGES = (
  "identity hours locale staff floor modules orders catalog prices languages payments charges fiscal customers " +
  "reservations email b2b inventory costing purchasing supply stations displays kiosk packaging printers " +
  "documents scanning scale cameras delivery devices backoffice agent gallery lockscreen appearance data backup " +
  "device about"
).split(" ");

for (const language of ["de", "fr"])
  test(`in ${language} no settings page's title breaks a word on a phone`, async ({ page, venue }) => {
    test.setTimeout(180_000);
    const modules = [
      "b2b",
      "supply",
      "purchasing",
      "inventory",
      "costing",
      "email",
      "customers",
      "packaging",
    ];
    await venue.configure({
      ...Object.fromEntries(modules.map((module) => [`${module}.enabled`, "true"])),
      locale: { uiLanguage: language },
    });
    await page.setViewportSize({ width: 390, height: 844 });
    const faults: string[] = [];
    for (const id of SETTINGS_PAGES) {
      await signIn(page, venue, "owner", `/settings/${id}`);
      await expect(page.locator("main h1").first()).toBeVisible();
      await page.evaluate(() => document.fonts.ready.then(() => undefined));
      for (const cut of await page.evaluate(cutTexts, WHOLE))
        if (cut.startsWith("heading")) faults.push(`${id}: ${cut}`);
    }
    expect(faults, "titles broken inside a word").toEqual([]);
  });

test("the customers' search shows whole what it looks for on a phone in every language", async ({
  page,
  venue,
}) => {
  test.setTimeout(180_000);
  await page.setViewportSize({ width: 390, height: 844 });
  const faults: string[] = [];
  for (const language of LANGUAGES_WITH_TEXTS) {
    await venue.configure({ "customers.enabled": "true", locale: { uiLanguage: language } });
    await signIn(page, venue, "owner", "/customers");
    const name = wordsOf(language)("tessaron.customers.search_or_scan");
    await expect(page.getByRole("searchbox", { name })).toBeVisible();
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    for (const cut of await page.evaluate(cutTexts, WHOLE))
      if (cut.startsWith("placeholder")) faults.push(`${language}: ${cut}`);
  }
  expect(faults, "the search's placeholder cut short").toEqual([]);
});
