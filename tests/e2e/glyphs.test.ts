import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { seedDemoVenue } from "./support/demo-venue.ts";
import { windowTest as window } from "./support/desktop.ts";
import { missingGlyphs, SCRIPTS, samplesOf } from "./support/glyphs.ts";
import { Host, ROOT } from "./support/host.ts";
import { expect, shots, signIn, test } from "./support/index.ts";

// A letter of Khitan, which no font of the machine has, stands for a script that the fonts do not cover.
const UNCOVERED = "\u{18B00}";

test("a letter that no font has is found, and one that a font has is not", async ({ page, venue }) => {
  await signIn(page, venue, "owner", "/settings");
  await expect(page.locator("main")).toBeVisible();
  const missing = await page.evaluate(missingGlyphs, [{ language: "en", text: `A${UNCOVERED}` }]);
  expect(missing.length).toBeGreaterThan(0);
  expect(missing.every((found) => found.startsWith(`${UNCOVERED} (U+18B00)`))).toBe(true);
});

// The settings' board is the densest screen: a name and a sentence for each of its pages.
for (const script of SCRIPTS) {
  test(`every letter of ${script.script} is drawn in the browser`, async ({ page, venue }) => {
    const { language } = script;
    await venue.configure({ locale: { uiLanguage: language } });
    await signIn(page, venue, "owner", "/settings");
    await expect(page.locator("html")).toHaveAttribute("lang", language);
    await expect(page.locator("main h1")).toBeVisible();
    expect(await page.evaluate(missingGlyphs, samplesOf(script))).toEqual([]);
    await shots(page, `glyphs-${script.language}`);
  });
}

window("every script is drawn in the real window", async ({ desktop }) => {
  const throughWindow = Object.assign(new Host(), {
    invoke: async (command: string, args?: object) => (await desktop.invoke(command, args)).data,
  });
  const cafe = await seedDemoVenue(throughWindow);
  await cafe.store("active_staff_id", cafe.staff.owner.id);
  await cafe.remove();
  const check = `return (${missingGlyphs.toString()})(...arguments)`;

  const uncovered = await desktop.run(check, [{ language: "en", text: `A${UNCOVERED}` }]);
  expect(uncovered.length).toBeGreaterThan(0);
  for (const script of SCRIPTS) {
    await cafe.configure({ locale: { uiLanguage: script.language } });
    await desktop.restart();
    await desktop.click('//a[@href="/settings"]');
    await expect.poll(() => desktop.run("return !!document.querySelector('main h1')")).toBe(true);
    expect(await desktop.run(check, samplesOf(script)), script.script).toEqual([]);
    if (process.env.SHOTS) {
      mkdirSync(join(ROOT, ".cache/shots"), { recursive: true });
      writeFileSync(
        join(ROOT, ".cache/shots", `glyphs-${script.language}-window.png`),
        await desktop.screenshot(),
      );
    }
  }
});
