import { rmSync } from "node:fs";
import { dirname } from "node:path";
import type { Page } from "@playwright/test";
import { confirmWithPin, press } from "./support/controls.ts";
import { expect, shots, signIn, test } from "./support/index.ts";
import { frontEndWith } from "./support/languages.ts";
import { listeningPrinter, networkPrinter } from "./support/printers.ts";
import { cashierAtOpenTill } from "./support/till.ts";

// A German folder of two files, as a translator would bring it: the rest of the screens stay English.
const GERMAN = {
  "refusals.json": {
    refusals: { invariant: { the_venue_name_does_not_match: "Der Name des Lokals stimmt nicht überein" } },
  },
  "printing.json": { receipt: { title: "KASSENBON", total: "Summe" } },
};

let bundle: Promise<string> | undefined;
/** Built once for the file's tests. */
function germanBundle(): Promise<string> {
  bundle ??= frontEndWith({ de: GERMAN });
  return bundle;
}
// biome-ignore lint/correctness/noEmptyPattern: Playwright reads a fixture's needs from this pattern
test.use({ webDir: async ({}, use) => use(await germanBundle()) });
test.afterAll(async () => {
  if (bundle) rmSync(dirname(await bundle), { recursive: true, force: true });
});

test("a refusal that comes in English is shown in the screen's language", async ({ page, venue }) => {
  await venue.configure({ locale: { uiLanguage: "de" } });
  await signIn(page, venue, "owner", "/settings/data");
  await expect(page.locator("html")).toHaveAttribute("lang", "de");
  await press(page, "Clear…");
  await page.getByLabel("Type the venue's name").fill("Aurora");
  await page.getByLabel("Reason").fill("Rehearsal");
  await press(page, "Clear the history");
  await confirmWithPin(page, "Olivia Hart", "1111");
  await expect(page.getByText("Der Name des Lokals stimmt nicht überein")).toBeVisible();
  await expect(page.getByText("the venue name does not match")).toHaveCount(0);
});

async function sellAnEspresso(page: Page, venue: Parameters<typeof cashierAtOpenTill>[1]) {
  const till = await cashierAtOpenTill(page, venue);
  await till.openTakeAway();
  await till.tap("Espresso");
  await till.sendAndPay();
  await till.takeAndSettle();
}

test("a till whose screen is English prints its receipt in the venue's language", async ({ page, venue }) => {
  const printer = await listeningPrinter();
  try {
    await venue.configure({
      locale: { uiLanguage: "de" },
      printers: [networkPrinter("a1b2c3d4", "Counter", printer.port, ["receipt"])],
    });
    await venue.store("user_preferences", { language: "en" });
    await sellAnEspresso(page, venue);
    await expect(page.locator("html")).toHaveAttribute("lang", "en");

    await expect.poll(() => printer.jobs.length, { timeout: 10_000 }).toBe(1);
    const text = printer.jobs[0]?.toString("latin1") ?? "";
    expect(text).toContain("KASSENBON");
    expect(text).toMatch(/Summe: +\d/);
    expect(text).not.toContain("SALES RECEIPT");
  } finally {
    printer.server.close();
  }
});

test("the Documents page says before the first receipt that a printer prints nothing of the venue's script", async ({
  page,
  venue,
}) => {
  await venue.configure({
    locale: { uiLanguage: "he" },
    printers: [
      networkPrinter("a1b2c3d4", "Counter", 9100, ["receipt"]),
      { ...networkPrinter("e5f6a7b8", "Bar", 9101, ["receipt"]), encoding: "utf8" },
    ],
  });
  await venue.store("user_preferences", { language: "en" });
  await signIn(page, venue, "owner", "/settings/documents");
  // A receipt left to itself prints in the venue's language, and the page says so.
  await expect(page.getByText("— Venue language —")).toBeVisible();
  const warning = page.getByText(/prints nothing at all on Counter \(ascii\)/);
  await expect(warning).toBeVisible();
  await expect(page.getByText(/Where the firmware of Counter prints UTF-8, choose “utf8”/)).toBeVisible();
  await expect(page.getByText(/“translit” prints Hebrew in Latin letters/)).toBeVisible();
  // The printer that carries every letter is not named.
  await expect(page.getByText(/on Bar \(utf8\)/)).toHaveCount(0);
  await warning.scrollIntoViewIfNeeded();
  await shots(page, "documents-language-warning");
  await page.setViewportSize({ width: 390, height: 844 });
  await warning.scrollIntoViewIfNeeded();
  await shots(page, "documents-language-warning-phone");
});
