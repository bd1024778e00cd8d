// Working the controls of a page as a person would.

import { expect, type Locator, type Page } from "@playwright/test";

export function press(within: Page | Locator, name: string): Promise<void> {
  return within.getByRole("button", { name, exact: true }).click();
}

/** Chooses in a `Select` or a `Combobox`. */
export async function choose(page: Page, label: string, option: string): Promise<void> {
  const control = page.getByLabel(label, { exact: true }).last();
  const isSearched = (await control.getAttribute("aria-haspopup")) === "dialog";
  await control.click();
  if (isSearched) await page.keyboard.type(option);
  await page.getByRole("option", { name: option }).first().click();
}

/** Closes the notices at the top of the screen: until they go, they lie over what is under them. */
export async function closeNotices(page: Page): Promise<void> {
  const notices = page.getByRole("region", { name: /Notifications/ });
  for (const close of await notices.getByRole("button", { name: "Close" }).all())
    await close.click({ timeout: 2_000 }).catch(() => {});
  await expect(notices.locator("[data-sonner-toast]")).toHaveCount(0);
}

export async function saveSettingsPage(page: Page): Promise<void> {
  await press(page, "Save");
  await expect(page.getByText("All changes saved")).toBeVisible();
}

/** Answers the approval dialog. */
export async function confirmWithPin(page: Page, name: string, pin: string) {
  await page
    .getByRole("dialog", { name: /^Approve/ })
    .getByRole("button", { name })
    .click();
  await page.getByRole("button", { name: "Approve" }).waitFor();
  await page.keyboard.type(pin);
  await page.getByRole("button", { name: "Approve" }).click();
}
