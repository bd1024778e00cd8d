import type { Locator, Page } from "@playwright/test";
import { expect, installProbe, shots, signIn, test } from "./support";

const button = (page: Page | Locator, name: string | RegExp) =>
  page.getByRole("button", { name, exact: true });
const heading = (page: Page, name: string) => page.getByRole("heading", { name, level: 1 });

test("the search leads to a preference, which applies at once and outlives a reload", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", "/settings");
  await expect(button(page, /^Lock screen/)).toBeVisible();
  await shots(page, "settings-home");

  await button(page, "Search settings").click();
  await page.keyboard.type("nothing like it");
  await page.keyboard.press("Escape");
  await page.keyboard.type("resume");
  await expect(page.getByRole("option")).toHaveText(/Preferences.*This device · Resume Settings/);
  await shots(page, "settings-search");
  await page.keyboard.press("Enter");
  await expect(page.getByText("Resume Settings", { exact: true })).toBeInViewport();

  await page.getByRole("switch", { name: "Resume Settings" }).click();
  await page.getByRole("radio", { name: "Standard" }).click();
  await shots(page, "settings-device");
  await page.getByRole("radio", { name: "Dark" }).click();
  await expect
    .poll(() => venue.stored("user_preferences"))
    .toMatchObject({ appearance: { themeMode: "dark" } });

  await signIn(page, venue, "owner", "/settings");
  await expect(heading(page, "Preferences")).toBeVisible();
  await expect(page.locator("html")).toHaveClass(/dark/);
  await expect(page.locator("html")).toHaveCSS("font-size", "16px");
  await button(page, "All settings").click();
  await expect(heading(page, "Settings")).toBeVisible();
});

test("a page that someone may not open is not offered, and gives way to the default", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "waiter", "/settings/lockscreen");
  await expect(heading(page, "Preferences")).toBeVisible();
  await button(page, "All settings").click();
  // Preferences has radios named "Compact" of its own; wait for the index to replace it.
  await expect(heading(page, "Settings")).toBeVisible();
  await page.getByRole("radio", { name: "Compact" }).click();
  await shots(page, "settings-compact");
  await page.getByRole("radio", { name: "Side list" }).click();

  const rail = page.getByRole("navigation", { name: "Settings" });
  await expect(rail.getByRole("button", { name: "Lock screen" })).toHaveCount(0);
  await rail.getByRole("button", { name: "About" }).click();
  await expect(page.getByText(`Tessaron POS v${await venue.invoke("app_version")}`)).toBeVisible();
  await shots(page, "settings-about");
});

test("choosing a skin reloads the page into it", async ({ page, venue }) => {
  await signIn(page, venue, "owner", "/settings/appearance");
  await page.getByRole("switch", { name: "Signature" }).click();
  await expect.poll(() => venue.setting("appearance.signature")).toBe("off");
  await page.getByRole("radio", { name: "Classic" }).click();
  await expect(page.locator("html")).toHaveAttribute("data-chrome", "bevel");
  await expect(page.getByRole("radio", { name: "Classic" })).toBeChecked();
  await shots(page, "settings-skin");
});

test("the save bar and the guard lose no edit and save none that has a problem", async ({
  page,
  venue,
  sources,
}) => {
  await installProbe(page, "settings-probe.tsx");
  await signIn(page, venue, "owner", "/settings/probe-form", sources);
  const guard = page.getByRole("alertdialog");
  const choose = (name: string) => guard.getByRole("button", { name }).click();

  await page.getByLabel("Greeting").fill("Hello");
  await page.getByLabel("Copies").fill("9");
  await expect(page.getByText("Cannot save: at most five copies")).toBeVisible();
  await expect(button(page, "Save")).toBeDisabled();
  await page.getByRole("link", { name: "Elsewhere" }).click();
  await expect(guard.getByRole("button", { name: "Save & leave" })).toBeDisabled();
  await shots(page, "settings-guard");
  await choose("Keep editing");
  // Until the guard has gone its focus trap takes back the focus that typing into the page would need.
  await expect(guard).toBeHidden();

  await page.getByLabel("Copies").fill("2");
  await shots(page, "settings-form");
  await button(page, "Save").click();
  await expect(page.getByText("All changes saved")).toBeVisible();
  expect(await venue.setting("probe.copies")).toBe("2");

  await page.getByRole("switch", { name: "Fail to save" }).click();
  await button(page, "All settings").click();
  await expect(guard).toContainText("The drawer");
  await choose("Save & leave");
  await expect(page.getByText("the disk is full").first()).toBeVisible();
  await button(page, "Discard changes").click();
  await choose("Discard changes");
  await expect(guard).toBeHidden();
  await expect(page.getByRole("switch", { name: "Fail to save" })).not.toBeChecked();

  await page.getByLabel("Greeting").fill("Welcome");
  await page.getByRole("link", { name: "Elsewhere" }).click();
  await choose("Save & leave");
  await expect(heading(page, "Elsewhere")).toBeVisible();
  expect(await venue.setting("probe.greeting")).toBe("Welcome");
});

test("the notice of a page whose module is off leads to that module among the modules", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", "/settings/agent");
  const notice = page.getByRole("status").filter({ hasText: "This module is switched off" });
  await expect(notice).toBeVisible();
  await shots(page, "settings-module-off");
  // It told where the switch is, and left the way there to be found.
  await button(notice, "Modules").click();
  await expect(page).toHaveURL(/\/settings\/modules\?highlight=Assistant$/);
  await expect(page.getByRole("heading", { name: "Modules" })).toBeVisible();
  await expect(page.getByLabel("Assistant", { exact: true })).toBeInViewport();
});

test("a page knows when it is view only, and one of a module that is off is only found by searching", async ({
  page,
  venue,
  sources,
}) => {
  await installProbe(page, "settings-probe.tsx");
  await signIn(page, venue, "waiter", "/settings/probe-access", sources);
  await expect(page.getByText("Looking")).toBeVisible();

  await button(page, "All settings").click();
  await expect(button(page, "Probe form")).toBeVisible();
  await expect(button(page, "Probe module")).toHaveCount(0);
  await button(page, "Search settings").click();
  await page.keyboard.type("probe mod");
  await page.getByRole("option", { name: /Switched off/ }).click();
  const notice = page.getByText("This module is switched off");
  await expect(notice).toBeVisible();
  await venue.configure({ "scale.enabled": true });
  await expect(notice).toBeHidden();
});
