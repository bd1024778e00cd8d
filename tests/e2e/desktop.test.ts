import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { expect } from "@playwright/test";
import { COUNTS, FORMS_OF_COUNTS } from "@/i18n/plural-examples";
import { DEMO_STAFF, seedDemoVenue } from "./support/demo-venue.ts";
import { Desktop, windowTest as test } from "./support/desktop.ts";
import { Host, ROOT } from "./support/host.ts";
import { sendTab } from "./support/sales.ts";
import { wordsOf } from "./support/texts.ts";

const pageText = (desktop: Desktop) => () => desktop.run("return document.body.innerText");

test("the real window becomes a master, and keeps that and its preferences across a restart", async ({
  desktop,
}) => {
  await desktop.run(`
    const deliver = window.tessaronEmit;
    window.heard = [];
    window.tessaronEmit = (line) => (heard.push(JSON.parse(line)), deliver(line));`);
  await desktop.clickButton("Start a new venue");

  await expect
    .poll(() => desktop.run("return heard"))
    .toContainEqual({ event: "tessaron://status", payload: "live" });
  await expect.poll(pageText(desktop)).not.toContain("Start a new venue");
  await expect.poll(() => desktop.run("return !!document.querySelector('#root button')")).toBe(true);
  expect(desktop.log()).not.toContain("[error]");
  await desktop.invoke("store_set", {
    key: "user_preferences",
    value: { appearance: { themeMode: "dark" }, display: { startFullscreen: false } },
  });

  await desktop.restart();
  expect(await desktop.run("return document.documentElement.className")).toContain("dark");
  await expect.poll(() => desktop.invoke("window_is_fullscreen")).toEqual({ status: "ok", data: false });
  expect(await pageText(desktop)()).not.toContain("Start a new venue");
  expect(await desktop.invoke("get_device_profile")).toMatchObject({ data: { role: "master" } });
});

test("a window is a secure origin that cannot be led elsewhere, and its frames cannot invoke", async ({
  desktop,
}) => {
  expect(await desktop.run("return [origin, isSecureContext]")).toEqual(["tessaron://app", true]);

  const answerToFrame = await desktop.run(`
    location.href = "http://127.0.0.1:9/";
    const frame = document.createElement("iframe");
    frame.sandbox = "allow-scripts";
    frame.srcdoc = \`<script>
      webkit.messageHandlers.tessaron
        .postMessage({ key: window.tessaronKey, command: "setup_master", args: "{}" })
        .catch((error) => error.message)
        .then((answer) => parent.postMessage(answer, "*"));
    </script>\`;
    document.body.append(frame);
    return new Promise((resolve) => addEventListener("message", (event) => resolve(event.data)));`);
  expect(answerToFrame).toBe("only the application's own page may invoke commands");
  expect(await desktop.run("return location.href")).toBe("tessaron://app/");
});

test("the bridge finds a command only by its whole name", async ({ desktop }) => {
  expect(await desktop.invoke("host_platform")).toEqual({ status: "ok", data: "linux" });
  for (const name of ["host_platform\u0000", "host_platform\u0000x", "Host_platform"]) {
    expect(await desktop.invoke(name)).toEqual({ status: "error", error: `Command ${name} not found` });
  }
});

test("secondary windows open and close by label, and keep their place", async ({ desktop }) => {
  const isOpen = async () => (await desktop.invoke("window_exists", { label: "kds" })).data;
  const kds = { label: "kds", query: "kds=1", title: "KDS", width: 800, height: 600 };

  await desktop.invoke("window_open", { window: kds });
  expect(await isOpen()).toBe(true);
  await desktop.invoke("window_close", { label: "kds" });
  expect(await isOpen()).toBe(false);
  await desktop.invoke("window_open", {
    window: { ...kds, label: "kiosk-preview", query: "kiosk-preview=1" },
  });
  expect(await desktop.invoke("window_open", { window: { ...kds, label: "kds-2" } })).toEqual({
    status: "error",
    error: { kind: "internal", message: "no window may be labelled kds-2" },
  });

  await desktop.restart();
  const states = JSON.parse(readFileSync(join(desktop.dataDir, ".window-state.json"), "utf8"));
  expect(states.kds).toMatchObject({ width: 800, height: 600, fullscreen: false });
  expect(states).not.toHaveProperty("kiosk-preview");
});

test("a window goes in and out of fullscreen and knows its monitor", async ({ desktop }) => {
  expect(await desktop.invoke("primary_monitor")).toEqual({
    status: "ok",
    data: { width: 1440, height: 900 },
  });
  for (const fullscreen of [false, true]) {
    await desktop.invoke("window_set_fullscreen", { fullscreen });
    expect(await desktop.invoke("window_is_fullscreen")).toEqual({ status: "ok", data: fullscreen });
  }
});

test("a window that nobody can see keeps its timers at their pace", async ({ desktop }) => {
  await desktop.run(`
    window.timer = { ticks: 0, since: performance.now() };
    setInterval(() => timer.ticks++, 50);`);
  await desktop.minimize();
  await new Promise((resolve) => setTimeout(resolve, 3000));

  const [hidden, ticks, elapsedMs] = await desktop.run(
    "return [document.hidden, timer.ticks, performance.now() - timer.since]",
  );
  expect(hidden).toBe(true);
  // A hidden page's timers would be held to about one a second.
  expect(ticks).toBeGreaterThan(elapsedMs / 50 / 2);
});

test("a sale is rung up and paid in the real window", async ({ desktop }) => {
  const throughWindow = Object.assign(new Host(), {
    invoke: async (command: string, args?: object) => (await desktop.invoke(command, args)).data,
  });
  const cafe = await seedDemoVenue(throughWindow);
  await cafe.submit("register.open", { openingFloatMinor: 10000 });
  await cafe.store("active_staff_id", cafe.staff.cashier.id);
  await cafe.remove();

  await desktop.restart();
  await desktop.clickButton("New order");
  await desktop.clickButton("Open order");
  await expect.poll(pageText(desktop)).toContain("Nothing on it yet");
  for (const button of ["Espresso", "Cortado", "Pay €4.20", "Send, then pay", "€5.00", "Take €5.00"]) {
    await desktop.clickButton(button);
  }

  await expect.poll(pageText(desktop)).toMatch(/Change due\s+€0.80/);
  expect(await desktop.invoke("list_orders", { businessDate: null, openOnly: false })).toMatchObject({
    data: [{ status: "closed", itemCount: 2, paidMinor: 420 }],
  });
});

/** Whether the buttons that read exactly `labels` stand from left to right in that order, in the window driven. */
const inOrderFromLeft = (desktop: Desktop, labels: string[]) =>
  desktop.run(
    `const buttons = [...document.querySelectorAll("button")];
     const lefts = arguments[0].map((label) =>
       buttons.find((b) => b.textContent.trim() === label && b.checkVisibility())?.getBoundingClientRect().left);
     return lefts.every((left, at) => left !== undefined && (at === 0 || lefts[at - 1] < left));`,
    labels,
  );

/** Whether the first back arrow of the page points right: its head stands right of the arrow's middle. */
const backPointsRight = (desktop: Desktop) =>
  desktop.run(`
    const arrow = document.querySelector("svg.lucide-arrow-left");
    const head = arrow.querySelector("path").getBoundingClientRect();
    const whole = arrow.getBoundingClientRect();
    return head.left + head.width / 2 > whole.left + whole.width / 2;`);

/** Whether the text of `text` in the page runs from left to right: its first letter left of its last. */
const runsLeftToRight = (desktop: Desktop, text: string) =>
  desktop.run(
    `const [text] = arguments;
     const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
     for (let node = walker.nextNode(); node; node = walker.nextNode()) {
       const at = node.data.indexOf(text);
       if (at < 0 || !node.parentElement.checkVisibility()) continue;
       const box = (index) => {
         const range = document.createRange();
         range.setStart(node, index);
         range.setEnd(node, index + 1);
         return range.getBoundingClientRect();
       };
       return box(at).left < box(at + text.length - 1).left;
     }
     return "not shown";`,
    text,
  );

for (const language of ["ar", "he"]) {
  test(`the real window runs right to left in ${language}, with its figures and a Latin name left to right`, async ({
    desktop,
  }) => {
    test.setTimeout(120_000);
    const t = wordsOf(language);
    const cafe = await seedDemoVenue(
      Object.assign(new Host(), {
        invoke: async (command: string, args?: object) => (await desktop.invoke(command, args)).data,
      }),
    );
    await cafe.configure({
      locale: { uiLanguage: language, currency: { symbolPosition: "before" } },
      "displays.orderDisplay": { enabled: true },
      "customers.enabled": "true",
    });
    await cafe.submit("register.open", { openingFloatMinor: 10000 });
    const look = async (screen: string) => {
      if (!process.env.SHOTS) return;
      await new Promise((resolve) => setTimeout(resolve, 400));
      mkdirSync(join(ROOT, ".cache/shots"), { recursive: true });
      writeFileSync(join(ROOT, `.cache/shots/window-${language}-${screen}.png`), await desktop.screenshot());
    };
    const go = async (path: string, heading: string) => {
      await desktop.navigate(path);
      await expect.poll(pageText(desktop)).toContain(heading);
    };

    await desktop.restart();
    await expect
      .poll(() => desktop.run("return [document.documentElement.lang, document.documentElement.dir]"))
      .toEqual([language, "rtl"]);
    await expect.poll(pageText(desktop)).toContain(t("tessaron.login.who_is_working"));
    await look("sign-in");
    await desktop.clickButton(DEMO_STAFF.owner.name);
    await expect
      .poll(pageText(desktop))
      .toContain(t("tessaron.login.pin_for", { name: DEMO_STAFF.owner.name }));
    // The keypad reads as a telephone's does, 1 2 3 from the left.
    await expect.poll(() => inOrderFromLeft(desktop, ["1", "2", "3"])).toBe(true);
    await look("sign-in-pin");
    for (const digit of DEMO_STAFF.owner.pin) await desktop.click(`//button[normalize-space(.)="${digit}"]`);
    await desktop.clickButton(t("tessaron.login.sign_in"));

    await desktop.clickButton(t("tessaron.order.new"));
    const name = "Alder & Co.";
    await desktop.type(`//input[@aria-label=${JSON.stringify(t("tessaron.order.customer_name"))}]`, name);
    await desktop.clickButton(t("tessaron.order.open"));
    await expect.poll(pageText(desktop)).toContain(t("tessaron.order.empty"));
    await desktop.clickButton("Espresso");
    await desktop.clickButton("Croissant");
    // The frame is mirrored: its rail stands on the right. A price reads from the left, isolated in its line.
    const [railOnRight, price] = await desktop.run(`
      const rail = document.querySelector("nav");
      const price = [...document.querySelectorAll("button")].find((b) => /Espresso/.test(b.textContent));
      return [rail.getBoundingClientRect().left > innerWidth / 2, price.textContent];`);
    expect(railOnRight).toBe(true);
    expect(price).toMatch(/\u2066€\d+\.\d{2}\u2069/);
    await look("till-order");
    // A name typed in Latin keeps its own order, its full stop at its end.
    expect(await runsLeftToRight(desktop, name)).toBe(true);

    // Pay is disabled until the lines have reached the order, and WebDriver cannot click a disabled button.
    await expect
      .poll(() =>
        desktop.run(
          `return [...document.querySelectorAll("button")].find((b) => b.textContent.includes(arguments[0]))?.disabled`,
          t("tessaron.order.pay"),
        ),
      )
      .toBe(false);
    await desktop.clickButton(t("tessaron.order.pay"));
    await desktop.clickButton(t("tessaron.order.send_then_pay"));
    await expect.poll(pageText(desktop)).toContain(t("tessaron.payment.title"));
    await expect.poll(() => inOrderFromLeft(desktop, ["7", "8", "9"])).toBe(true);
    await look("pay");

    await go("/register", t("tessaron.register.title"));
    await look("register");
    await go("/reports", t("tessaron.reports.title"));
    await look("reports");
    await go("/settings", t("tessaron.settings.title"));
    await look("settings");
    // A page of the settings leads back to them with an arrow that points the way of reading.
    await go("/settings/locale", t("tessaron.settings.title"));
    await expect
      .poll(() => desktop.run("return !!document.querySelector('svg.lucide-arrow-left')"))
      .toBe(true);
    expect(await backPointsRight(desktop)).toBe(true);
    await look("settings-page");

    // A customer's phone number reads as it is dialled.
    const phone = "+44 20 7946 0958";
    await cafe.submit("customer.create", {
      fields: { kind: "individual", displayName: "Ana Lima", phone },
    });
    await go("/customers", "Ana Lima");
    await look("customers");
    expect(await runsLeftToRight(desktop, phone)).toBe(true);

    const tab = await sendTab(cafe, "Ana", [["espresso", 180]]);
    const [main = ""] = await desktop.windows();
    for (const [label, query, shown] of [
      ["kds", "kds=1", name],
      ["display-order", "display=order", "Espresso"],
    ] as const) {
      await desktop.invoke("window_open", {
        window: { label, query, title: label, width: 1024, height: 768 },
      });
      let handle = "";
      await expect(async () => {
        handle = (await desktop.windows()).find((each) => each !== main) ?? "";
        expect(handle).not.toBe("");
      }).toPass({ timeout: 20_000 });
      await desktop.switchTo(handle);
      if (label === "display-order") await cafe.invoke("set_display_focus", { orderId: tab });
      await expect.poll(pageText(desktop), { timeout: 20_000 }).toContain(shown);
      expect(await desktop.run("return document.documentElement.dir")).toBe("rtl");
      await look(label);
      if (label === "kds") expect(await runsLeftToRight(desktop, name)).toBe(true);
      await desktop.switchTo(main);
      await desktop.invoke("window_close", { label });
      await expect.poll(() => desktop.windows()).toEqual([main]);
    }
    await cafe.remove();
  });
}

for (const [language, headline] of [
  ["C.UTF-8", "Tessaron POS could not start"],
  ["de_DE.UTF-8", "Tessaron POS konnte nicht starten"],
] as const) {
  test(`a start that fails says why in a window of its own, in the user's language (${language})`, async () => {
    const desktop = new Desktop();
    try {
      mkdirSync(desktop.dataDir, { recursive: true });
      writeFileSync(join(desktop.dataDir, "device.json"), '{"role":"Master"}');
      // The language as the system names it, whether or not its locale is built here.
      desktop.environment.LANG = language;
      await desktop.start({ drive: false });

      await expect.poll(() => desktop.windowsOf(desktop.launched.pid)).toEqual([`dialog: ${headline}`]);
      expect(desktop.log()).toContain("Failed to setup app: profile has no master url");
    } finally {
      await desktop.remove();
    }
  });
}

test("the window speaks the system's language where the C library has no locale built for it", async () => {
  const desktop = new Desktop();
  try {
    desktop.environment.LANG = "de_DE.UTF-8";
    await desktop.start();
    await expect
      .poll(() => desktop.run("return document.body.innerText"))
      .toContain("Willkommen bei Tessaron POS");
  } finally {
    await desktop.remove();
  }
});

test("a second start on the same data is refused, and the first goes on", async ({ desktop }) => {
  const second = desktop.launch();

  await expect
    .poll(() => desktop.windowsOf(second.pid ?? 0))
    .toEqual(["dialog: Tessaron POS could not start"]);
  expect(desktop.errors(second)).toMatch(/Failed to setup app: Tessaron POS is already running on \S+/);
  expect(await desktop.invoke("host_platform")).toEqual({ status: "ok", data: "linux" });
});

test("the real window counts as each language's region does", async ({ desktop }) => {
  for (const [tag, forms] of Object.entries(FORMS_OF_COUNTS)) {
    const picked = await desktop.run(
      "const [tag, counts] = arguments; const rules = new Intl.PluralRules(tag); return counts.map((n) => rules.select(n));",
      tag,
      COUNTS,
    );
    expect(picked, tag).toEqual(forms);
  }
});
