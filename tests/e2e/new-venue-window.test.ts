// A venue's first evening in the real window, on a desktop whose system speaks the venue's language: the first
// run on an empty device, a sale from order to change, and the kitchen screen in a window of its own; then, on
// the café of the demonstration, a till, a kitchen screen and a kiosk joining it, a platform order, an e-mailed
// receipt, a backup and a restore. Each step asserts what its person has to see there, in their own language,
// to go on. With TESSARON_DESKTOP naming an installed copy (tools/package/install-into.sh), the window is that
// copy's.

import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test as base, expect } from "@playwright/test";
import { startMailServer } from "../support/mail-server/index.ts";
import { newOrder, startOrderBridge } from "../support/order-bridge/index.ts";
import { seedDemoVenue } from "./support/demo-venue.ts";
import { Desktop, WindowMaster } from "./support/desktop.ts";
import { Host, ROOT } from "./support/host.ts";
import { connectIntake, MANUAL_ACCEPT } from "./support/intake.ts";
import { parsedMessages } from "./support/mail-message.ts";
import { joinVenue } from "./support/network.ts";
import { wordsOf } from "./support/texts.ts";

interface Walk {
  language: string;
  /** The system's locale and zone, from which the first run guesses the language and the country. */
  locale: string;
  timezone: string;
  country: string;
  currency: string;
  venue: string;
  owner: string;
  /** Two items and their prices as typed; the total, the cash handed over and the change, as the till writes them. */
  items: [name: string, price: string][];
  total: string;
  tendered: string;
  change: string;
}

const WALKS: Walk[] = [
  {
    language: "de",
    locale: "de_DE.UTF-8",
    timezone: "Europe/Berlin",
    country: "Deutschland",
    currency: "EUR",
    venue: "Café Linde",
    owner: "Jana",
    items: [
      ["Cappuccino", "3,80"],
      ["Apfelstrudel", "4,5"],
    ],
    total: "8.30 €",
    tendered: "20.00 €",
    change: "11.70 €",
  },
  {
    language: "ar",
    locale: "ar_AE.UTF-8",
    timezone: "Asia/Dubai",
    country: "الإمارات العربية المتحدة",
    currency: "AED",
    venue: "مقهى الياسمين",
    owner: "ليلى",
    items: [
      ["قهوة عربية", "12"],
      ["كنافة", "18,5"],
    ],
    // An amount stands isolated in a right-to-left line, so that it reads from the left.
    total: "\u206630.50 AED\u2069",
    tendered: "\u206650.00 AED\u2069",
    change: "\u206619.50 AED\u2069",
  },
];

/** Builds a system locale into the desktop's home, as a machine set up in that language has it. */
function withSystemLocale(desktop: Desktop, locale: string, timezone: string) {
  const folder = join(desktop.home, "locales");
  const [name = "", charset = ""] = locale.split(".");
  mkdirSync(folder);
  execFileSync("localedef", ["-i", name, "-f", charset, join(folder, locale)]);
  Object.assign(desktop.environment, { LOCPATH: folder, LANG: locale, TZ: timezone });
}

const test = base.extend<{ walk: Walk; desktop: Desktop }>({
  walk: [WALKS[0] as Walk, { option: true }],
  desktop: async ({ walk }, use) => {
    const desktop = new Desktop();
    try {
      withSystemLocale(desktop, walk.locale, walk.timezone);
      await use(await desktop.start());
    } finally {
      await desktop.remove();
    }
  },
});

/** With SHOTS set, each step's screen is kept under .cache/shots, to be looked at. */
const shots = (desktop: Desktop, language: string) => async (step: string) => {
  if (!process.env.SHOTS) return;
  await new Promise((resolve) => setTimeout(resolve, 400));
  mkdirSync(join(ROOT, ".cache/shots"), { recursive: true });
  writeFileSync(
    join(ROOT, `.cache/shots/new-venue-window-${language}-${step}.png`),
    await desktop.screenshot(),
  );
};

const visibleText = (desktop: Desktop) => () =>
  desktop.run("return document.body.innerText") as Promise<string>;

/**
 * Presses, with the window's own input events, the visible button or link that reads `text`: all of its text,
 * else its beginning ("20.00 € kassieren" of "20.00 € kassieren · Bar"), else one of its lines (an item's name
 * on its tile). Only what lies inside the last element that `within` finds is looked at: "[role=dialog]" is the
 * dialog on top.
 */
async function press(desktop: Desktop, text: string, within = "body") {
  const mark = () =>
    desktop.run(
      `const [text, within] = arguments;
       for (const marked of document.querySelectorAll("[data-pressed-next]")) marked.removeAttribute("data-pressed-next");
       const scope = [...document.querySelectorAll(within)].at(-1);
       const controls = [...(scope?.querySelectorAll("button, a") ?? [])].filter(
         (control) => control.checkVisibility() && !control.disabled,
       );
       const whole = (control) => control.innerText.replace(/\\s+/g, " ").trim();
       const found =
         controls.find((control) => whole(control) === text) ??
         controls.find((control) => whole(control).startsWith(text + " ")) ??
         controls.find((control) => control.innerText.split("\\n").some((line) => line.trim() === text));
       found?.setAttribute("data-pressed-next", "");
       return found ? JSON.stringify(found.getBoundingClientRect()) : "";`,
      text,
      within,
    );
  // A person presses what stands still: a screen that has just come may still be moving clear of a notice,
  // and what lies under a dialog that is going cannot be pressed until it has gone.
  await expect(async () => {
    const where = await mark();
    expect(where, `a button "${text}"`).not.toBe("");
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(await mark(), `"${text}" standing still`).toBe(where);
    await desktop.click("//*[@data-pressed-next]");
  }).toPass({ timeout: 10_000 });
}

/** The field labelled `label`, by its label element or its own accessible name. */
const field = (label: string) =>
  `//*[(self::input or self::textarea) and (@id = //label[normalize-space() = ${JSON.stringify(label)}]/@for or @aria-label = ${JSON.stringify(label)})]`;

/** Whether what is typed into the box labelled `label` stays clear of the mark beside it, "%" or a currency's. */
const clearOfItsMark = (desktop: Desktop, label: string) =>
  desktop.run(
    `const [label] = arguments;
     const named = [...document.querySelectorAll("label")].find((each) => each.textContent.trim() === label);
     const box = document.getElementById(named?.htmlFor) ?? document.querySelector(\`[aria-label="\${label}"]\`);
     const mark = box.parentElement.querySelector(":scope > span").getBoundingClientRect();
     const style = getComputedStyle(box);
     const outer = box.getBoundingClientRect();
     const left = outer.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft);
     const right = outer.right - parseFloat(style.borderRightWidth) - parseFloat(style.paddingRight);
     return mark.right <= left || mark.left >= right;`,
    label,
  );

for (const walk of WALKS) {
  test.describe(`in ${walk.language}`, () => {
    test.use({ walk });

    test("an owner sets a café up in the real window and takes its first payment", async ({ desktop }) => {
      test.setTimeout(120_000);
      const t = wordsOf(walk.language);
      const look = shots(desktop, walk.language);
      const shows = (text: string) => expect.poll(visibleText(desktop), { message: text }).toContain(text);

      // The window speaks the system's language from its first screen on.
      await expect
        .poll(() => desktop.run("return [document.documentElement.lang, document.documentElement.dir]"))
        .toEqual([walk.language, walk.language === "ar" ? "rtl" : "ltr"]);
      await shows(t("tessaron.setup.welcome", { product: "Tessaron POS" }));
      await look("welcome");
      await press(desktop, t("tessaron.setup.create_master"));
      await shows(t("tessaron.first_run.language_title"));
      await look("language");
      await press(desktop, t("tessaron.first_run.next"));

      // The system's zone has told the country and its currency.
      await shows(walk.country);
      await shows(walk.currency);
      await desktop.type(field(t("tessaron.first_run.venue_name")), walk.venue);
      await desktop.type(field(t("tessaron.first_run.vat")), "5");
      expect(await clearOfItsMark(desktop, t("tessaron.first_run.vat"))).toBe(true);
      await look("venue");
      await press(desktop, t("tessaron.first_run.next"));
      await press(desktop, t("tessaron.first_run.next"));
      await desktop.type(field(t("tessaron.first_run.owner_name")), walk.owner);
      await desktop.type(field(t("tessaron.first_run.pin")), "2580");
      await desktop.type(field(t("tessaron.first_run.pin_again")), "2580");
      await press(desktop, t("tessaron.first_run.next"));
      await look("modules");
      await press(desktop, t("tessaron.first_run.next"));
      for (const [at, [name, price]] of walk.items.entries()) {
        await desktop.type(field(t("tessaron.first_run.item_name", { number: at + 1 })), name);
        const priceLabel = t("tessaron.first_run.item_price", { number: at + 1 });
        await desktop.type(field(priceLabel), price);
        expect(await clearOfItsMark(desktop, priceLabel)).toBe(true);
      }
      await look("menu");
      await press(desktop, t("tessaron.first_run.next"));
      await press(desktop, t("tessaron.first_run.finish"));

      await shows(t("tessaron.first_run.ready", { name: walk.venue }));
      await look("till");
      await press(desktop, t("tessaron.order.new"));
      await press(desktop, t("tessaron.order.open"));
      for (const [name] of walk.items) await press(desktop, name);
      await shows(walk.total);
      await look("order");
      await press(desktop, t("tessaron.order.pay"));
      await press(desktop, t("tessaron.order.send_then_pay"));
      // Money is taken only into an open drawer, and the panel says so.
      await shows(t("tessaron.payment.register_closed"));
      await look("payment-closed");

      await press(desktop, t("tessaron.register.title"));
      for (const key of ["1", "0", "0"]) await press(desktop, key);
      await press(desktop, t("tessaron.register.open"));
      await shows(t("tessaron.register.opened_toast"));
      await press(desktop, t("tessaron.order.title"));
      await press(desktop, walk.tendered);
      await press(
        desktop,
        t("tessaron.payment.take", { amount: walk.tendered, method: "" }).split(" · ")[0] ?? "",
      );
      await shows(t("tessaron.tender.change_due"));
      await shows(walk.change);
      await shows(t("tessaron.order.finished_closed"));
      await look("paid");
      expect(await desktop.invoke("list_orders", { businessDate: null, openOnly: false })).toMatchObject({
        data: [{ status: "closed", itemCount: 2 }],
      });

      // The kitchen screen opens in a window of its own, titled in the venue's language, with the order on it.
      const [main = ""] = await desktop.windows();
      await press(desktop, t("tessaron.shell.kds_window"));
      let kitchen = "";
      await expect(async () => {
        kitchen = (await desktop.windows()).find((handle) => handle !== main) ?? "";
        expect(kitchen).not.toBe("");
      }).toPass({ timeout: 20_000 });
      await expect
        .poll(() => desktop.windowsOf(desktop.launched.pid))
        .toContain(`normal: ${t("tessaron.shell.kds_window")}`);
      await desktop.switchTo(kitchen);
      await shows(walk.items[0]?.[0] ?? "");
      await shows(t("tessaron.kds.column_in_progress"));
      await look("kitchen");
      await shows(`${t("tessaron.kds.column_in_progress")}\n0`);
      await press(desktop, t("tessaron.kds.start"));
      await shows(`${t("tessaron.kds.column_in_progress")}\n1`);
    });
  });
}

test.describe("in de", () => {
  test("the café's devices join it, a platform order is answered, a receipt is e-mailed, and it is backed up and restored", async ({
    desktop,
  }) => {
    test.setTimeout(180_000);
    const t = wordsOf("de");
    const shows = (text: string) => expect.poll(visibleText(desktop), { message: text }).toContain(text);
    const look = shots(desktop, "de");
    const venue = await seedDemoVenue(new WindowMaster(desktop));
    await venue.configure({ locale: { uiLanguage: "de" } });
    await venue.store("active_staff_id", venue.staff.owner.id);
    const goTo = (path: string) => desktop.navigate(path);

    // A till, a kitchen screen and a kiosk of the build's, on this machine, join the window's venue.
    const devices: Host[] = [];
    const bridge = await startOrderBridge({ venues: [{ venueId: "v1", venueName: "Café Aurora" }] });
    const mail = await startMailServer({ mode: "plain" });
    try {
      await venue.configure({ "kiosk.enabled": "true" });
      for (const [role, name] of [
        ["terminal", "Theke"],
        ["kds", "Pass"],
        ["kiosk", "Eingang"],
      ] as const) {
        const device = await new Host().start();
        devices.push(device);
        await joinVenue(device, venue, role, name);
      }
      // The floor editor's panel scrolls down where it must, never sideways, which the window would show as a bar
      // along its foot.
      await goTo("/settings/floor");
      await shows(t("tessaron.floor.editor_add_zone"));
      expect(
        await desktop.run(`return [...document.querySelectorAll("main *")]
          .filter((box) => ["auto", "scroll"].includes(getComputedStyle(box).overflowX))
          .filter((box) => box.scrollWidth > box.clientWidth).length`),
      ).toBe(0);

      await goTo("/settings/devices");
      await shows("Theke");
      await shows("Pass");
      await shows("Eingang");
      await look("devices");

      await connectIntake(venue, bridge, { "intake.autoAccept": MANUAL_ACCEPT });
      await goTo("/delivery");
      bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "W42" }));
      await shows("W42");
      await look("platform-order");
      await press(desktop, t("tessaron.order_board.accept_ask"));
      await press(desktop, "15 Min.");
      await expect
        .poll(() => bridge.requestsTo("POST /delivery/orders/:id/accept").map((request) => request.body))
        .toEqual([{ prepTimeMinutes: 15 }]);
      // A storefront that no platform lists yet is named by its id, once.
      await goTo("/settings/delivery");
      const storefront = `return document.querySelector('section[aria-label="v1"]')?.innerText.match(/\\bv1\\b/g)?.length`;
      await expect.poll(() => desktop.run(storefront)).toBe(1);

      // A paid order's receipt goes by e-mail, through the venue's own relay, which wants no sign-in.
      await venue.configure({
        "email.enabled": "true",
        "email.sender": { fromName: "Café Aurora", fromAddress: "till@cafe.example" },
        "email.transport": { kind: "smtp", host: "localhost", port: mail.port, security: "none" },
      });
      await venue.submit("register.open", { openingFloatMinor: 10000 });
      await goTo("/");
      await press(desktop, t("tessaron.order.new"));
      await desktop.click(`//*[@role="dialog"]//*[@role="radio"][contains(., "Außer Haus")]`);
      await press(desktop, t("tessaron.order.open"), "[role=dialog]");
      await desktop.type("//input[@role='searchbox' or @type='search']", "Espresso");
      await press(desktop, "Espresso");
      await press(desktop, t("tessaron.order.pay"));
      await press(desktop, t("tessaron.order.send_then_pay"), "[role=dialog]");
      const take = t("tessaron.payment.take", { amount: "", method: "" }).split(" · ")[0]?.trim() ?? "";
      await desktop.click(`//*[@role="region"]//button[contains(., "${take}")]`);
      await shows(t("tessaron.order.finished_closed"));
      await press(desktop, "Beleg");
      await press(desktop, "E-Mail", "[role=dialog]");
      // The recipient's box, with the addresses known to the venue under it.
      await desktop.type(`(//*[@role="dialog"]//input)[1]`, "gast@example.com");
      await look("email");
      // The body of a dialog reaches into its padding, for its own scroll bar at the edge; the dialog itself
      // cannot then be scrolled sideways, which the window would show as a bar along its foot.
      expect(
        await desktop.run(`return [...document.querySelectorAll("[role=dialog]")].map((dialog) =>
          dialog.scrollWidth <= dialog.clientWidth || getComputedStyle(dialog).overflowX === "hidden")`),
      ).toEqual([true, true]);
      await press(desktop, "Senden", "[role=dialog]");
      await expect.poll(() => parsedMessages(mail.folder).length, { timeout: 20_000 }).toBe(1);
      expect(parsedMessages(mail.folder)[0]?.to).toBe("gast@example.com");
    } finally {
      await bridge.stop();
      await mail.stop();
      await Promise.all(devices.map((device) => device.remove()));
    }

    await goTo("/settings/data");
    await press(desktop, "Sicherung erstellen");
    await shows("Von Hand erstellt");
    await look("backup");
    await venue.submit("order.open", {
      orderType: "dine_in",
      channel: "dine_in",
      brand: "house",
      tabName: "Bar",
    });
    await press(desktop, "Wiederherstellen");
    await press(desktop, "Wiederherstellen", "[role=alertdialog]");
    await press(desktop, venue.staff.owner.name, "[role=dialog]");
    for (const key of venue.staff.owner.pin) await press(desktop, key, "[role=dialog]");
    // The restored venue is opened by a new start of the program.
    await desktop.restartsAfter(() => press(desktop, "Freigeben", "[role=dialog]"));
    await venue.store("active_staff_id", venue.staff.owner.id);
    await goTo("/settings/data");
    await shows("Vor einer Wiederherstellung");
    await look("restored");
    // The platform's order and the e-mailed sale came before the backup and stay; the tab opened after it is gone.
    const { data: orders } = await desktop.invoke("list_orders", { businessDate: null, openOnly: false });
    const tabs = orders.map((order: { tabName: string | null }) => order.tabName);
    expect(tabs).toHaveLength(2);
    expect(tabs).toContain("wolt #W42");
  });
});
