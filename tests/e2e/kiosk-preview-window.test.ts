// Settings → Kiosk on a master in the real window: "Try" and "Try that moment" open the preview in a window of
// its own, sized as a kiosk panel, titled with what it shows, drawn in the skin it was asked for, ordering nothing.

import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test as base, expect } from "@playwright/test";
import { seedDemoVenue } from "./support/demo-venue.ts";
import { Desktop, WindowMaster } from "./support/desktop.ts";
import { ROOT } from "./support/host.ts";

const test = base.extend<{ desktop: Desktop }>({
  // biome-ignore lint/correctness/noEmptyPattern: Playwright reads a fixture's needs from this pattern
  desktop: async ({}, use) => {
    const desktop = new Desktop();
    try {
      await desktop.start({ windowManager: true });
      await use(desktop);
    } finally {
      await desktop.remove();
    }
  },
});

const HARBOUR = join(mkdtempSync(join(tmpdir(), "kiosk-preview-")), "harbour.tessaronkiosk");
const PNG =
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";

function packHarbour() {
  const entries = [
    {
      name: "skin.json",
      text: JSON.stringify({
        contract: 1,
        id: "harbour",
        name: "Harbour",
        version: "1.2",
        tokens: { light: { primary: "#1F5F8B", "primary-strong": "#174A6C" } },
        thumbnail: "thumb.png",
      }),
    },
    { name: "thumb.png", base64: PNG },
  ];
  execFileSync("python3", [join(ROOT, "tests/support/skin-package.py")], {
    input: JSON.stringify({ out: HARBOUR, entries }),
  });
}

const screenOf = (desktop: Desktop) => () =>
  desktop.run(`const screen = document.querySelector('[data-kiosk="screen"]');
    return screen ? [screen.dataset.phase, screen.dataset.skin] : []`);

test("Try and Try that moment open the kiosk preview in a window of its own", async ({ desktop }) => {
  test.setTimeout(180_000);
  packHarbour();
  const venue = await seedDemoVenue(new WindowMaster(desktop));
  await venue.configure({ "kiosk.enabled": "true", "kiosk.orderTypes": ["take_away"] });
  await venue.store("active_staff_id", venue.staff.owner.id);
  await desktop.navigate("/settings/kiosk");
  await desktop.clickButton("Look");
  await desktop.type(`//input[@type="file"]`, HARBOUR);
  const [main] = await desktop.windows();
  await desktop.click(`//*[@data-skin-row="Harbour"]//button[contains(., "Try")]`);
  const preview = async () => {
    let handle = "";
    await expect(async () => {
      const handles = await desktop.windows();
      expect(handles).toHaveLength(2);
      handle = handles.find((each) => each !== main) ?? "";
    }).toPass({ timeout: 20_000 });
    await desktop.switchTo(handle);
    return handle;
  };
  const first = await preview();
  // A 1440 × 900 screen: 900 less 96, down to a multiple of 16, at 9 : 16.
  await expect.poll(() => desktop.run("return [innerWidth, innerHeight]")).toEqual([450, 800]);
  await expect.poll(screenOf(desktop), { timeout: 20_000 }).toEqual(["idle", "harbour"]);
  await expect
    .poll(() => desktop.x("wmctrl", "-l"))
    .toContain("Kiosk preview · 1080 × 1920 · 100 % · trying Harbour 1.2\n");
  if (process.env.SHOTS)
    writeFileSync(join(ROOT, ".cache/shots/kiosk-preview-window-try.png"), await desktop.screenshot());

  // A rule that wears Harbour from noon, and the moment tried with no date or time typed: today at noon.
  const [harbour] = JSON.parse((await venue.setting("kiosk.skins")) ?? "[]") as { hash: string }[];
  await venue.configure({
    "kiosk.skinSchedule": [
      { id: "lunch", name: "Lunch", skin: harbour?.hash, weekdays: [], hours: { start: 720, end: 780 } },
    ],
  });
  await desktop.switchTo(main ?? "");
  await desktop.clickButton("Try that moment");
  // Asked for something new, the open preview is closed and opened again.
  await expect.poll(async () => (await desktop.windows()).includes(first)).toBe(false);
  const second = await preview();
  await expect.poll(screenOf(desktop), { timeout: 20_000 }).toEqual(["idle", "harbour"]);
  await expect
    .poll(() => desktop.x("wmctrl", "-l"))
    .toMatch(/ Kiosk preview · 1080 × 1920 · 100 % · as on \d{4}-\d{2}-\d{2} 12:00\n/);

  const tap = (part: string, text = "") =>
    desktop.click(`//*[@data-kiosk="${part}"][contains(., "${text}")]`);
  await desktop.clickButton("Start your order");
  await tap("category-tile", "Bakery");
  await tap("item-tile", "Croissant");
  await tap("sheet-add");
  await tap("basket-review");
  await tap("confirm");
  await expect.poll(async () => (await screenOf(desktop)())[0]).toBe("placed");
  await expect
    .poll(() => desktop.run("return document.body.innerText"))
    .toContain("This is a preview — nothing was ordered.");
  if (process.env.SHOTS)
    writeFileSync(join(ROOT, ".cache/shots/kiosk-preview-window-placed.png"), await desktop.screenshot());
  expect(await venue.invoke("list_orders", { businessDate: null, openOnly: false })).toEqual([]);

  // Asked for with nothing new while it is open, the preview is brought forward as it stands.
  const rows = async () =>
    (await desktop.x("wmctrl", "-l"))
      .split("\n")
      .filter(Boolean)
      .map((line) => ({ id: Number(line.split(" ")[0]), title: line.replace(/^(\S+\s+){3}/, "") }));
  const active = async () => {
    const id = Number(/# (0x[0-9a-f]+)/.exec(await desktop.x("xprop", "-root", "_NET_ACTIVE_WINDOW"))?.[1]);
    return (await rows()).find((row) => row.id === id)?.title ?? "";
  };
  const mainRow = (await rows()).find(({ title }) => !title.startsWith("Kiosk preview"));
  await desktop.x("wmctrl", "-i", "-a", `0x${mainRow?.id.toString(16)}`);
  await expect.poll(active).toBe(mainRow?.title);
  await desktop.switchTo(main ?? "");
  await desktop.clickButton("General");
  await desktop.clickButton("Preview the kiosk");
  await expect.poll(active).toMatch(/^Kiosk preview · .* · as on /);
  expect((await desktop.windows()).sort()).toEqual([main, second].sort());

  // Closed as a user closes it, from its frame.
  await desktop.switchTo(main ?? "");
  await desktop.x("wmctrl", "-c", "Kiosk preview");
  await expect.poll(() => desktop.windows()).toHaveLength(1);
  expect(await desktop.invoke("window_exists", { label: "kiosk-preview" })).toEqual({
    status: "ok",
    data: false,
  });
  // A desktop under test has no update feed, so its check at start warns of that; it is no window's fault.
  const log = desktop
    .log()
    .split("\n")
    .filter((line) => !line.includes("Update check failed"))
    .join("\n");
  expect(log).not.toMatch(/\[(error|warn(ing)?)\].*(kiosk|preview|window)/i);
});
