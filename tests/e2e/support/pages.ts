// What tests and the demonstration do with a page.

import { join } from "node:path";
import type { Page } from "@playwright/test";
import type { DemoRole, DemoVenue } from "./demo-venue.ts";
import { type Host, ROOT } from "./host.ts";
import { inAnyLanguage } from "./texts.ts";

/** Opens a window of the host at a path or with a query ("/orders", "/?kds=1") and waits out the splash. */
export async function open(page: Page, host: Host, path = "/", origin = host.url): Promise<void> {
  if (origin === host.url) await page.request.get(`${host.url}/?token=${host.token}`);
  await page.goto(origin + path);
  await page.locator("#boot-splash").waitFor({ state: "detached" });
}

/** Opens the till with that person signed in, as after a restart: no PIN is asked for. */
export async function signIn(
  page: Page,
  venue: DemoVenue,
  role: DemoRole = "owner",
  path = "/",
  origin = venue.url,
) {
  await venue.store("active_staff_id", venue.staff[role].id);
  await open(page, venue, path, origin);
}

/** Passes the first run's first step, where the screens' language is chosen, keeping English. */
export async function keepEnglish(page: Page): Promise<void> {
  await page.getByRole("heading", { name: "Choose your language" }).waitFor();
  await page.getByRole("button", { name: "Continue", exact: true }).click();
  await page.getByRole("heading", { name: "Tell us about your venue" }).waitFor();
}

/** Puts a probe of this folder in the place of a feature that a master out of training never shows. */
export function installProbe(page: Page, file = "probe-feature.tsx") {
  const body = `export { feature } from "/@fs${join(import.meta.dirname, file)}";`;
  return page.route("**/features/training/feature.ts*", (route) =>
    route.fulfill({ contentType: "text/javascript", body }),
  );
}

const PHONE_WIDTH = 430;

const LOOKS = [
  { look: "dark", colorScheme: "dark", size: { width: 1366, height: 768 } },
  { look: "narrow", colorScheme: "light", size: { width: PHONE_WIDTH, height: 900 } },
  { look: "390", colorScheme: "light", size: { width: 390, height: 844 } },
  { look: "light", colorScheme: "light", size: { width: 1366, height: 768 } },
] as const;

/** Saves the page as it stands to `.cache/shots/NAME-{light,dark,narrow,390}.png`. */
export async function saveShots(page: Page, name: string): Promise<void> {
  const ownSize = page.viewportSize();
  for (const { look, colorScheme, size } of LOOKS) {
    await page.emulateMedia({ colorScheme });
    // A phone stays a phone: a wider window would show the till in place of its view.
    if (!ownSize || ownSize.width > PHONE_WIDTH) await page.setViewportSize(size);
    // Layouts that measure themselves need a moment.
    await page.waitForTimeout(250);
    await page.screenshot({
      path: join(ROOT, ".cache/shots", `${name}-${look}.png`),
      animations: "disabled",
    });
  }
  if (ownSize) await page.setViewportSize(ownSize);
}

/** Marks a moment of a test that is worth a look. It takes the pictures only when SHOTS is set. */
export async function shots(page: Page, name: string): Promise<void> {
  if (process.env.SHOTS) await saveShots(page, name);
}

/**
 * Closes the master's open check whenever it stands over the page, in whatever language the page speaks. It
 * opens by the hour the test runs at (outside the venue's hours a listing still open is out of step), and only a
 * test of the open check itself looks at it.
 */
export async function closeOpenCheckWhenShown(page: Page): Promise<void> {
  const check = page.getByRole("dialog", { name: inAnyLanguage("tessaron.intake_open_check.title") });
  const close = check.getByRole("button", { name: inAnyLanguage("tessaron.intake_open_check.close") }).last();
  // It may close by itself while being closed, which is as good.
  await page.addLocatorHandler(check, () => close.click({ timeout: 2_000 }).catch(() => {}), {
    noWaitAfter: true,
  });
}
