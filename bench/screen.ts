// What the benchmarks of a screen share: the demo venue in a browser, 5,000 items on its menu where asked, and a
// stopwatch inside the page.

import { chromium, type Page } from "@playwright/test";
import { installedChromium } from "../playwright.config.ts";
import buildFrontEnd from "../tests/e2e/support/build-front-end.ts";
import { type DemoRole, type DemoVenue, seedDemoVenue } from "../tests/e2e/support/demo-venue.ts";
import { Host } from "../tests/e2e/support/host.ts";
import { signIn } from "../tests/e2e/support/pages.ts";

const CATEGORIES = 25;
const ITEMS_PER_CATEGORY = 200;
export const WORDS = ["Smoked", "Roasted", "Crème", "Garden", "Harbour", "Golden", "Wild"];

export const itemName = (number: number) =>
  `${WORDS[number % WORDS.length]} dish ${String(number).padStart(4, "0")}`;

function largeMenu() {
  const item = (number: number) => ({
    id: `item-${number}`,
    name: { en: itemName(number) },
    priceMinor: 100 + number,
    allergens: ["milk", "egg"],
  });
  const sections = Array.from({ length: CATEGORIES }, (_, category) => ({
    id: `category-${category}`,
    title: { en: `Category ${category}` },
    items: Array.from({ length: ITEMS_PER_CATEGORY }, (_, index) =>
      item(category * ITEMS_PER_CATEGORY + index),
    ),
  }));
  return { version: "local-large", brands: [{ brand: "house", sections }] };
}

/** Arms a stopwatch that the next `event` starts, and that stops when `selector` shows `text`. */
export async function stopwatch(page: Page, event: string, selector: string, text: string) {
  const watch = await page.evaluateHandle(
    ({ event, selector, text }) => ({
      elapsedMs: new Promise<number>((resolve) => {
        const shown = () =>
          [...document.querySelectorAll(selector)].some((each) => each.textContent?.includes(text));
        const start = ({ timeStamp }: Event) => {
          const look = () =>
            shown() ? setTimeout(() => resolve(performance.now() - timeStamp)) : requestAnimationFrame(look);
          requestAnimationFrame(look);
        };
        addEventListener(event, start, { capture: true, once: true });
      }),
    }),
    { event, selector, text },
  );
  return () => watch.evaluate(({ elapsedMs }) => elapsedMs);
}

export function summary(samples: number[]) {
  const sorted = samples.toSorted((first, second) => first - second);
  const at = (share: number) => Math.round(sorted[Math.ceil(share * sorted.length) - 1] ?? 0);
  return { "median ms": at(0.5), "95% ms": at(0.95), "worst ms": at(1) };
}

/**
 * Builds the front end and starts a host with the demo venue, which `prepare` adds to; then `role` signs in at
 * `path` and `measure` has the page. The browser and the host go afterwards, whatever happened.
 */
export async function runAtVenue(
  prepare: (venue: DemoVenue) => Promise<void>,
  role: DemoRole,
  path: string,
  measure: (page: Page, venue: DemoVenue) => Promise<void>,
) {
  await buildFrontEnd();
  const host = await new Host().start();
  const browser = await chromium.launch({ executablePath: installedChromium() });
  try {
    const venue = await seedDemoVenue(host);
    await prepare(venue);
    const page = await browser.newPage({ viewport: { width: 1366, height: 768 } });
    await signIn(page, venue, role, path);
    await measure(page, venue);
  } finally {
    await browser.close();
    await host.remove();
  }
}

/** `runAtVenue` with the 5,000 items on the menu and in the till's cache. */
export function runAtLargeVenue(role: DemoRole, path: string, measure: (page: Page) => Promise<void>) {
  return runAtVenue(
    async (venue) => {
      const menu = largeMenu();
      await venue.configure({ "catalog.local": menu });
      await venue.invoke("set_catalog_cache", {
        brand: "house",
        etag: menu.version,
        payload: JSON.stringify(menu),
      });
    },
    role,
    path,
    measure,
  );
}
