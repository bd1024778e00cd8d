// A kiosk in the real window, paired with a master over TLS: the guest screens draw in the desktop's own web view
// as in the browser, and a guest's order reaches the master.

import { writeFileSync } from "node:fs";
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
