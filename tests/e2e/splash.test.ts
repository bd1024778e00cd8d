import type { Page } from "@playwright/test";
import { expect, type Host, test } from "./support";

const MARK = "data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg'/%3E";

function film(introMs: number) {
  const attributes = `viewBox="0 10 400 300" data-centre="50 200" data-status-y="320" data-intro-ms="${introMs}"`;
  return `data:image/svg+xml;base64,${btoa(`<svg xmlns="http://www.w3.org/2000/svg" ${attributes}/>`)}`;
}

/** Loads the page as far as its inline scripts, with what an earlier run left in local storage. */
async function firstFrame(page: Page, host: Host, stored: Record<string, string>) {
  await page.addInitScript((entries) => Object.assign(localStorage, entries), stored);
  await page.route("**/*.js", (route) => route.abort());
  await page.goto(`${host.url}/?token=${host.token}`);
  return page.locator("#boot-splash");
}

const served = (splash: string) => ({
  venue_skin: "harbour",
  venue_skin_doc: JSON.stringify({ id: "harbour", assets: { mark: MARK, splash } }),
  boot_paint: JSON.stringify({ mode: "dark", light: "#ffffff", dark: "#000080" }),
});

test("the first frame wears the remembered paint and the served skin's film", async ({ page, host }) => {
  const splash = await firstFrame(page, host, served(film(900)));
  await expect(splash).toHaveCSS("background-color", "rgb(0, 0, 128)");
  await expect(splash.locator("img:visible")).toHaveAttribute("src", film(900));
  await expect(splash.locator(".boot-splash__lockup")).toHaveCSS("--splash-top", "-40");
  await expect(splash).toHaveAttribute("data-intro-ms", "900");
});

test("a film with too long an intro gives way to the still mark", async ({ page, host }) => {
  const splash = await firstFrame(page, host, served(film(6000)));
  await expect(splash).toHaveClass(/boot-splash--still/);
  await expect(splash.locator("[data-asset=mark]")).toHaveAttribute("src", MARK);
});

test("storage that does not parse leaves the product's own splash", async ({ page, host }) => {
  const splash = await firstFrame(page, host, {
    venue_skin: "harbour",
    venue_skin_doc: "{",
    boot_paint: "{",
  });
  await expect(splash).toHaveCSS("background-color", "rgb(247, 244, 238)");
  await expect(splash.locator("img:visible")).toHaveAttribute("data-asset", "splash");
});
