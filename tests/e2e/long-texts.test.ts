import type { Locator } from "@playwright/test";
import { expect, keepEnglish, open, shots, test } from "./support";
import { press } from "./support/controls";
import { button, cashierAtOpenTill, ordersOf } from "./support/till";

// The first run takes the venue's country and zone from the device's.
test.use({ timezoneId: "Europe/Lisbon" });

/** Ten thousand characters, as a careless paste brings them. */
const PASTE = "Mesa da janela 🪟 ".repeat(600).slice(0, 10_000);

/** Pastes at the caret, as the keyboard's paste does. */
async function paste(box: Locator, text = PASTE) {
  await box.click();
  await box.page().keyboard.insertText(text);
}

const charsOf = (text: string) => [...text].length;

test("a pasted tab name stops at what the engine takes and opens the order", async ({ page, venue }) => {
  const till = await cashierAtOpenTill(page, venue);
  await button(page, "New order").click();
  await till.dialog.getByRole("radio", { name: "Take-away" }).click();
  const name = till.dialog.getByLabel("Customer name");
  await paste(name);

  await expect(till.dialog).toContainText("Only 4,000 characters fit — the rest was left out");
  const typed = await name.inputValue();
  expect(charsOf(typed)).toBe(4000);
  await shots(page, "long-tab-name");
  await button(till.dialog, "Open order").click();
  await expect(till.order.getByRole("heading")).toContainText("Mesa da janela");
  const [order] = await ordersOf(venue);
  expect(order?.tabName).toBe(typed.trim());
});

test("the first run's names stop at what the venue's devices take", async ({ page, host }) => {
  await open(page, host);
  await page.getByRole("button", { name: "Start a new venue" }).click();
  await keepEnglish(page);

  const venueName = page.getByLabel("Venue name");
  await paste(venueName, "Lumen");
  await expect(page.getByText(/\/ 100$/)).toBeHidden();
  await paste(venueName, " — Tasca & Bar".repeat(20));
  expect(charsOf(await venueName.inputValue())).toBe(100);
  await expect(page.getByText("Only 100 characters fit — the rest was left out")).toBeVisible();
  // Taking some away says how many are left instead.
  await venueName.press("Backspace");
  await expect(page.getByText("99 / 100")).toBeVisible();
  await shots(page, "long-venue-name");
  await press(page, "Continue");
  await press(page, "Continue");

  const ownerName = page.getByLabel("Your name");
  await paste(ownerName);
  expect(charsOf(await ownerName.inputValue())).toBe(80);
  await expect(page.getByText("Only 80 characters fit — the rest was left out")).toBeVisible();
});
