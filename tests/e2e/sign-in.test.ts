import type { Page } from "@playwright/test";
import type { ItemAddedPayload } from "@/native/bindings.gen";
import { expect, open, shots, signIn, test } from "./support";

test.use({ hasTouch: true });

const button = (page: Page, name: string | RegExp) => page.getByRole("button", { name, exact: true });
const till = (page: Page) => page.getByRole("navigation", { name: "Main menu" });

async function typePin(page: Page, pin: string) {
  await expect(page.locator("[data-slot=pin-pad]")).toBeVisible();
  await page.keyboard.type(pin);
  await page.keyboard.press("Enter");
}

test("the roster lets in the right PIN only", async ({ page, venue }) => {
  await venue.configure({ "security.coverBeforeRoster": true });
  await open(page, venue);
  await shots(page, "sign-in-cover");
  await button(page, /Touch to begin/).click();
  await shots(page, "sign-in-roster");
  await button(page, /Marco Silva/).click();
  await page.keyboard.press("Escape");
  await button(page, /Chloe Tan/).click();

  await page.keyboard.type("333");
  await expect(button(page, "Sign in")).toBeDisabled();
  await page.keyboard.type("3333333333");
  await expect(page.getByRole("img", { name: "12 digits entered" })).toBeVisible();
  await page.keyboard.press("Enter");
  await expect(page.getByText("Wrong PIN")).toBeVisible();
  await shots(page, "sign-in-pin");

  for (const digit of venue.staff.cashier.pin) await button(page, digit).tap();
  await button(page, "Sign in").click();
  await expect(till(page).first()).toBeVisible();
  await expect.poll(() => venue.stored("active_staff_id")).toBe(venue.staff.cashier.id);
});

test("too many wrong PINs are told under the PIN pad, in the screen's language, and let nobody in", async ({
  page,
  venue,
}) => {
  await venue.configure({ locale: { uiLanguage: "de" } });
  await open(page, venue);
  await button(page, /Chloe Tan/).click();
  const said = page.locator("[data-slot=pin-pad]").getByRole("alert");
  await expect(async () => {
    await typePin(page, "9999");
    await expect(said).toContainText("zu viele falsche PINs", { timeout: 500 });
  }).toPass();
  await expect(said).toContainText("warten und erneut versuchen");
  await expect(page.locator("[data-sonner-toast]")).toHaveCount(0);
  await shots(page, "sign-in-wait");
  expect(await venue.stored("active_staff_id")).toBeFalsy();
});

test("with nobody to sign in, a local manager is made and chooses a first PIN", async ({ page, host }) => {
  await host.invoke("setup_master");
  await host.configure({ "venue.local": { venueName: "Corner shop" } });
  await open(page, host);
  await button(page, "Set up later").click();
  await shots(page, "sign-in-recovery");
  await button(page, "Create a local manager").click();
  await button(page, /Local manager/).click();

  await typePin(page, "0071");
  await expect(page.getByText("Repeat the PIN")).toBeVisible();
  await typePin(page, "0072");
  await expect(page.getByText("The PINs did not match")).toBeVisible();
  await typePin(page, "0071");
  await expect(page.getByText("Repeat the PIN")).toBeVisible();
  await typePin(page, "0071");
  await expect(till(page).first()).toBeVisible();
});

test("a till left alone locks over whatever was open, and gives it back as it was", async ({
  page,
  venue,
}) => {
  await page.clock.install();
  await signIn(page, venue, "owner", "/settings/lockscreen");
  await page.getByRole("radio", { name: /^Lock A PIN/ }).click();
  await expect(page.getByRole("radio", { name: "5 min", exact: true })).toBeChecked();
  await shots(page, "settings-lock");
  await button(page, "Search settings").click();
  await page.clock.fastForward("04:00");
  await page.keyboard.type("half typed");

  const lock = page.getByRole("dialog", { name: "Locked" });
  await page.clock.fastForward("04:00");
  await expect(lock).toBeHidden();
  await page.clock.fastForward("01:01");
  await expect(lock).toBeVisible();
  await shots(page, "lock");
  await page.keyboard.press("Escape");
  await page.keyboard.press("Escape");
  await lock.getByRole("button", { name: "9" }).click();
  await page.keyboard.type("999");
  await page.keyboard.press("Enter");
  await expect(lock.getByText("Wrong PIN")).toBeVisible();
  await page.keyboard.type(venue.staff.owner.pin);
  await lock.getByRole("button", { name: "Unlock" }).click();
  await expect(lock).toBeHidden();
  await expect(page.getByRole("combobox")).toHaveValue("half typed");

  await page.clock.fastForward("05:01");
  await button(page, "Someone else").click();
  await expect(page.getByText("Who's working?")).toBeVisible();
});

test("the touch that wakes the screensaver presses nothing", async ({ page, venue }) => {
  await venue.configure({ "security.idleMode": "screensaver", "security.lockAfterMinutes": 1 });
  await page.clock.install();
  await signIn(page, venue, "owner", "/settings/appearance");
  const signature = page.getByRole("switch", { name: "Signature" });
  const { x = 0, y = 0 } = (await signature.boundingBox()) ?? {};

  await page.clock.fastForward("01:01");
  await expect(page.getByText("Touch to carry on")).toBeVisible();
  await page.mouse.click(x + 10, y + 10);
  await expect(page.getByText("Touch to carry on")).toBeHidden();
  await expect(signature).toBeChecked();
});

test("a refused command goes through with a second person's PIN", async ({ page, venue, sources }) => {
  await venue.configure({ "approvals.compThresholdMinor": 100 });
  await venue.submit("register.open", { openingFloatMinor: 0 });
  const opened = await venue.submit("order.open", {
    orderType: "take_away",
    channel: "takeaway",
    brand: "house",
  });
  const espresso = { brand: "house", catalogItemId: "espresso", qty: 1, unitPriceMinor: 180 };
  const added = await venue.submit("item.add", { orderId: opened.events[0]?.orderId ?? "", ...espresso });
  const [orderItemId] = added.events.map(({ payload }) => (payload as ItemAddedPayload).orderItemId);
  await signIn(page, venue, "waiter", "/", sources);

  const comp = () =>
    page.evaluate(
      async ({ module, payload }) =>
        (await import(module)).submitWithApproval("item.comp", payload, "Comp Espresso"),
      { module: "/src/domain/submit.ts", payload: { orderItemId, reason: "spilt" } },
    );
  const dialog = page.getByRole("dialog", { name: "Approve: Comp Espresso" });

  const closed = comp();
  await expect(dialog.getByRole("button", { name: /Marco Silva/ })).toBeVisible();
  await expect(dialog).not.toContainText("Will Okafor");
  await shots(page, "approval-who");
  await button(page, /Marco Silva/).click();
  await button(page, "Not you?").click();
  await expect(dialog.getByRole("button", { name: /Marco Silva/ })).toBeVisible();
  await page.keyboard.press("Escape");
  expect(await closed).toBeUndefined();

  const refused = comp();
  await button(page, /Marco Silva/).click();
  await shots(page, "approval-pin");
  await typePin(page, venue.staff.owner.pin);
  expect(await refused).toBeUndefined();
  await expect(dialog).toBeHidden();

  const approved = comp();
  await button(page, /Marco Silva/).click();
  await typePin(page, venue.staff.manager.pin);
  expect((await approved).events[0].payload.approvedByStaffId).toBe(venue.staff.manager.id);
});

test("the lock screen page previews the screens it sets, and says which of them are in use", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", "/settings/lockscreen");
  const preview = (name: string) => page.getByRole("radio", { name, exact: true }).click();
  await preview("Screensaver");
  await expect(page.getByText("Not in use", { exact: true })).toBeVisible();
  await page.getByRole("radio", { name: /^Screensaver Any touch/ }).click();
  await expect(page.getByText("In use", { exact: true })).toBeVisible();
  await preview("Locked");
  await expect(page.getByText("Not in use", { exact: true })).toBeVisible();

  await preview("Start");
  await expect(page.getByText("Daniel", { exact: true })).toBeVisible();
  await expect(page.getByText("Touch to begin")).toBeHidden();
  await page.getByRole("switch", { name: "Cover before sign-in" }).click();
  await expect(page.getByText("Touch to begin")).toBeVisible();
  await expect.poll(() => venue.setting("security.coverBeforeRoster")).toBe("true");
  expect(await venue.setting("security.idleMode")).toBe("screensaver");
});

test("a cashier who signs in where the one before left Inventory lands on the first screen of theirs", async ({
  page,
  venue,
}) => {
  await venue.configure({ "inventory.enabled": "true" });
  await signIn(page, venue, "owner", "/inventory");
  await expect(page.getByRole("heading", { name: "Inventory" }).first()).toBeVisible();
  await till(page).getByRole("button", { name: "Log out" }).click();

  await button(page, /Chloe Tan/).click();
  await typePin(page, venue.staff.cashier.pin);
  await expect(page).toHaveURL(new URL("/", venue.url).href);
  await expect(till(page).getByRole("link", { name: "Order entry" })).toHaveAttribute("aria-current", "page");
  await expect(page.getByText("Inventory is not part of your role", { exact: false })).toHaveCount(0);
});
