import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test as base, expect } from "@playwright/test";
import { COUNTS, FORMS_OF_COUNTS } from "@/i18n/plural-examples";
import { seedDemoVenue } from "./support/demo-venue.ts";
import { Desktop } from "./support/desktop.ts";
import { Host, ROOT } from "./support/host.ts";
import { wordsOf } from "./support/texts.ts";

const test = base.extend<{ desktop: Desktop }>({
  // biome-ignore lint/correctness/noEmptyPattern: Playwright reads a fixture's needs from this pattern
  desktop: async ({}, use) => {
    const desktop = new Desktop();
    try {
      await use(await desktop.start());
    } finally {
      await desktop.remove();
    }
  },
});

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

test("the real window runs right to left in Arabic and Hebrew, with its figures left to right", async ({
  desktop,
}) => {
  const throughWindow = Object.assign(new Host(), {
    invoke: async (command: string, args?: object) => (await desktop.invoke(command, args)).data,
  });
  const cafe = await seedDemoVenue(throughWindow);
  await cafe.submit("register.open", { openingFloatMinor: 10000 });
  await cafe.store("active_staff_id", cafe.staff.cashier.id);
  for (const language of ["ar", "he"]) {
    await cafe.configure({ locale: { uiLanguage: language, currency: { symbolPosition: "before" } } });
    await desktop.restart();
    await expect
      .poll(() => desktop.run("return [document.documentElement.lang, document.documentElement.dir]"))
      .toEqual([language, "rtl"]);
    await desktop.clickButton(wordsOf(language)("tessaron.order.new"));
    await desktop.clickButton(wordsOf(language)("tessaron.order.open"));
    await expect.poll(pageText(desktop)).toContain(wordsOf(language)("tessaron.order.empty"));
    await desktop.clickButton("Espresso");
    // The frame is mirrored: its rail stands on the right. A price reads from the left, isolated in its line.
    const [railOnRight, price] = await desktop.run(`
      const rail = document.querySelector("nav");
      const price = [...document.querySelectorAll("button")].find((b) => /Espresso/.test(b.textContent));
      return [rail.getBoundingClientRect().left > innerWidth / 2, price.textContent];`);
    expect(railOnRight).toBe(true);
    expect(price).toMatch(/\u2066€\d+\.\d{2}\u2069/);
    mkdirSync(join(ROOT, ".cache/shots"), { recursive: true });
    writeFileSync(join(ROOT, `.cache/shots/window-${language}-order.png`), await desktop.screenshot());
  }
  await cafe.remove();
});

test("a start that fails says why in a window of its own", async () => {
  const desktop = new Desktop();
  try {
    mkdirSync(desktop.dataDir, { recursive: true });
    writeFileSync(join(desktop.dataDir, "device.json"), '{"role":"Master"}');
    await desktop.start({ drive: false });

    await expect.poll(() => desktop.windowsOf(desktop.launched.pid)).toEqual(["dialog: Tessaron POS"]);
    expect(desktop.log()).toContain("Failed to setup app: profile has no master url");
  } finally {
    await desktop.remove();
  }
});

test("a second start on the same data is refused, and the first goes on", async ({ desktop }) => {
  const second = desktop.launch();

  await expect.poll(() => desktop.windowsOf(second.pid ?? 0)).toEqual(["dialog: Tessaron POS"]);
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
