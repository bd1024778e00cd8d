// A kiosk in the real window, paired with a master over TLS: the guest screens draw in the desktop's own web view
// as in the browser, and a guest's order reaches the master.

import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test as base, expect } from "@playwright/test";
import type { OrderListRow } from "@/native/bindings.gen";
import { type DemoVenue, seedDemoVenue } from "./support/demo-venue.ts";
import { Desktop } from "./support/desktop.ts";
import { Host, ROOT } from "./support/host.ts";
import { openNetwork } from "./support/network.ts";
import { pairingCode } from "./support/wire-device.ts";

const test = base.extend<{ venue: DemoVenue; desktop: Desktop }>({
  // biome-ignore lint/correctness/noEmptyPattern: Playwright reads a fixture's needs from this pattern
  venue: async ({}, use) => {
    const host = await new Host().start();
    try {
      await use(await seedDemoVenue(host));
    } finally {
      await host.remove();
    }
  },
  desktop: async ({ venue }, use) => {
    const desktop = new Desktop();
    try {
      await venue.configure({ "kiosk.enabled": "true", "kiosk.orderTypes": ["take_away"] });
      // The kiosk's power actions would reach a stand-in, never this machine.
      desktop.environment.PATH = `${join(ROOT, "tests/support/bin")}:${process.env.PATH}`;
      desktop.environment.SYSTEMCTL_LOG = join(desktop.home, "systemctl.log");
      await desktop.start({ windowManager: true });
      const masterUrl = await openNetwork(venue);
      const code = await pairingCode(venue);
      const paired = await desktop.invoke("setup_replica", {
        masterUrl,
        code,
        deviceName: "Window kiosk",
        role: "kiosk",
      });
      expect(paired).toMatchObject({ status: "ok" });
      await desktop.restart();
      await use(desktop);
    } finally {
      await desktop.remove();
    }
  },
});

const phase = (desktop: Desktop) => () =>
  desktop.run(`return document.querySelector('[data-kiosk="screen"]')?.dataset.phase ?? ""`);
const tap = (desktop: Desktop, part: string, text = "") =>
  desktop.click(`//*[@data-kiosk="${part}"][contains(., "${text}")]`);

test("a guest orders in the kiosk's real window, locked over the whole screen", async ({
  desktop,
  venue,
}) => {
  await expect.poll(phase(desktop), { timeout: 20_000 }).toBe("idle");
  if (process.env.SHOTS)
    writeFileSync(join(ROOT, ".cache/shots/kiosk-window-idle.png"), await desktop.screenshot());
  await desktop.clickButton("Start your order");
  await expect.poll(phase(desktop)).toBe("catalog");
  await tap(desktop, "category-tile", "Bakery");
  await tap(desktop, "item-tile", "Croissant");
  await tap(desktop, "sheet-add");
  await tap(desktop, "basket-review");
  if (process.env.SHOTS)
    writeFileSync(join(ROOT, ".cache/shots/kiosk-window-cart.png"), await desktop.screenshot());
  await tap(desktop, "confirm");
  await expect.poll(phase(desktop)).toBe("placed");
  if (process.env.SHOTS)
    writeFileSync(join(ROOT, ".cache/shots/kiosk-window-number.png"), await desktop.screenshot());

  const [order] = await venue.invoke<OrderListRow[]>("list_orders", { businessDate: null, openOnly: true });
  const shown = await desktop.run(`return document.querySelector('[role="status"]')?.textContent ?? ""`);
  expect(shown).toBe(String(order?.orderNumber));
  expect(await desktop.invoke("window_is_fullscreen")).toEqual({ status: "ok", data: true });
  expect(desktop.log()).not.toContain("kiosk: the lock was refused");
});

test("the kiosk's own web view plays a skin's film that came from the master by range, to its end and from where it is sought", async ({
  desktop,
  venue,
}) => {
  test.setTimeout(180_000);
  // A skin of one film, stored on the master as the installer stores it.
  const film = readFileSync(join(ROOT, "web/src/domain/kiosk-skin/default/film.webm"));
  const sha = createHash("sha256").update(film).digest("hex");
  await venue.invoke("kiosk_media_begin", { sha });
  await venue.invoke("kiosk_media_append", { sha, offset: 0, base64: film.toString("base64") });
  expect(await venue.invoke("kiosk_media_finish", { sha })).toBe(true);
  const hash = createHash("sha256").update("the reel package").digest("hex");
  const reel = {
    hash,
    manifest: {
      contract: 1,
      id: "reel",
      name: "Reel",
      screensaver: { items: [{ video: "media/film.webm" }] },
    },
    files: [],
    media: [{ path: "media/film.webm", sha, contentType: "video/webm", bytes: film.length }],
    bytes: film.length,
    installedAt: new Date().toISOString(),
    installedBy: null,
    source: "venue",
  };
  await venue.configure({ "kiosk.skins": [reel], "kiosk.skin": hash });

  // Fetched at a refresh, and worn at the one after it.
  const video = `document.querySelector('video:has(source[src^="blob:"])')`;
  await expect
    .poll(() => desktop.invoke("kiosk_media_held", { shas: [sha] }), { timeout: 60_000 })
    .toEqual({ status: "ok", data: [[sha, film.length]] });
  await expect
    .poll(() => desktop.run(`return document.querySelector('[data-kiosk="screen"]')?.dataset.skin`), {
      timeout: 40_000,
    })
    .toBe("reel");
  const duration = await desktop.run(`const video = ${video};
    return video && new Promise((resolve) => video.readyState >= 1
      ? resolve(video.duration)
      : video.addEventListener("loadedmetadata", () => resolve(video.duration), { once: true }))`);
  expect(duration).toBeGreaterThan(5);
  await expect.poll(() => desktop.run(`return ${video}.currentTime`)).toBeGreaterThan(0.5);
  const sought = await desktop.run(
    `const video = ${video};
    return new Promise((resolve) => {
      video.addEventListener("seeked", () => resolve(video.currentTime), { once: true });
      video.currentTime = arguments[0];
    })`,
    duration - 1.5,
  );
  expect(sought).toBeGreaterThan(duration - 2);
  // From there to its end, and, the only film of the screensaver, from its start again.
  await expect.poll(() => desktop.run(`return ${video}.currentTime`), { timeout: 10_000 }).toBeLessThan(1);
  await expect.poll(() => desktop.run(`return ${video}.currentTime`)).toBeGreaterThan(0.5);
  expect(desktop.log()).not.toContain("kiosk screensaver: this device plays none of");
});
