import type { Page } from "@playwright/test";
import { type DemoVenue, expect, shots, signIn, test } from "./support/index.ts";
import { listeningPrinter, networkPrinter } from "./support/printers.ts";
import { ringUp } from "./support/sales.ts";
import { button, cashierAtOpenTill } from "./support/till.ts";

/** How long the screen keeps still after a tap, and the catalog's own move takes less. */
const STILL_MS = 700;

const SCREENS = [
  { name: "till", width: 1366, height: 768 },
  { name: "phone", width: 390, height: 844 },
];

/**
 * The names of the controls that a notification lies over: what would be under it, were it not there. What
 * an open dialog hides from assistive technology does not count, since it cannot be pressed either.
 */
function controlsUnderNotices(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const toaster = document.querySelector<HTMLElement>("[data-sonner-toaster]");
    const showing = document.querySelectorAll("[data-sonner-toast]:not([data-removed=true])");
    const notices = [...showing].map((toast) => toast.getBoundingClientRect());
    if (!toaster || notices.length === 0) return ["(no notice is showing)"];
    toaster.style.visibility = "hidden";
    const controls = document.querySelectorAll(
      "button, input, select, textarea, a[href], [role=radio], [role=tab], [role=switch]",
    );
    const covered = [...controls].filter((control) => {
      if (control.closest("[aria-hidden=true], [inert]")) return false;
      const box = control.getBoundingClientRect();
      return notices.some((notice) => {
        const left = Math.max(box.left, notice.left);
        const right = Math.min(box.right, notice.right);
        const top = Math.max(box.top, notice.top);
        const bottom = Math.min(box.bottom, notice.bottom);
        if (left >= right || top >= bottom) return false;
        const under = document.elementFromPoint((left + right) / 2, (top + bottom) / 2);
        return under !== null && (under === control || control.contains(under));
      });
    });
    toaster.style.visibility = "";
    return covered.map(
      (control) => control.getAttribute("aria-label") || control.textContent?.trim() || control.tagName,
    );
  });
}

/** Checks while a notice is up: on its own one goes after a few seconds, and nothing is under it then. */
async function expectNothingUnderNotices(page: Page) {
  await expect.poll(() => controlsUnderNotices(page), { timeout: 2000 }).toEqual([]);
}

/** A notice that stays until it is closed, as a failing printer's might. */
async function notify(page: Page, title: string) {
  await page.evaluate(
    async ({ text, from }) => {
      const { toast } = await import(from);
      toast.error(text, { description: "Check that it is switched on and has paper.", duration: Infinity });
    },
    { text: title, from: "/src/ui/overlays/notifications.tsx" },
  );
  await expect(page.getByText(title)).toBeVisible();
}

async function sellWithAPrinterThatIsOff(page: Page, venue: DemoVenue, narrow: boolean) {
  const printer = await listeningPrinter();
  await new Promise((resolve) => printer.server.close(resolve));
  await venue.configure({ printers: [networkPrinter("a1b2c3d4", "Counter", printer.port, ["receipt"])] });
  const till = await cashierAtOpenTill(page, venue);
  await till.openTakeAway();
  if (narrow) await page.getByRole("radio", { name: "Catalog" }).click();
  await till.tap("Espresso");
  if (narrow) await page.getByRole("radio", { name: "Order" }).click();
  await till.sendAndPay();
  await button(till.payment, "Take").click();
  return till;
}

for (const screen of SCREENS) {
  test(`on the ${screen.name}, the next order's dialog opens clear of a printer's notice`, async ({
    page,
    venue,
  }) => {
    await page.setViewportSize(screen);
    const narrow = screen.width < 500;
    const till = await sellWithAPrinterThatIsOff(page, venue, narrow);
    await expect(page.getByText("Counter: receipt print failed")).toBeVisible({ timeout: 15_000 });
    if (narrow) await page.getByRole("radio", { name: "Catalog" }).click();
    await button(page, "New order").first().click();

    await expect(till.dialog.getByRole("radio", { name: "Take-away" })).toBeVisible();
    await expectNothingUnderNotices(page);
    await expect(page.getByText("Counter: receipt print failed")).toBeVisible();
    await shots(page, `new-order-under-notice-${screen.name}`);
  });

  test(`on the ${screen.name}, the order, the catalog and the payment keep out from under a notice`, async ({
    page,
    venue,
    sources,
  }) => {
    await page.setViewportSize(screen);
    const narrow = screen.width < 500;
    const till = await cashierAtOpenTill(page, venue, sources);
    await till.openTakeAway();
    await notify(page, "Counter: receipt print failed");
    await expectNothingUnderNotices(page);

    if (narrow) await page.getByRole("radio", { name: "Catalog" }).click();
    await expectNothingUnderNotices(page);
    await till.tap("Espresso");
    if (narrow) await page.getByRole("radio", { name: "Order" }).click();
    await till.sendAndPay();
    await expectNothingUnderNotices(page);
    await shots(page, `payment-under-notice-${screen.name}`);

    // Once the notice is closed, everything is back where it was.
    const take = await button(till.payment, "Take").boundingBox();
    const amount = await till.payment.getByText("Amount due").boundingBox();
    await page.locator("[data-sonner-toaster]").getByRole("button", { name: "Close" }).click();
    await expect(page.getByText("Counter: receipt print failed")).toBeHidden();
    await expect
      .poll(async () => (await till.payment.getByText("Amount due").boundingBox())?.y)
      .toBeLessThan(amount?.y ?? 0);
    expect(await button(till.payment, "Take").boundingBox()).toEqual(take);
  });

  test(`on the ${screen.name}, a settled order's detail keeps out from under a notice`, async ({
    page,
    venue,
    sources,
  }) => {
    await page.setViewportSize(screen);
    await venue.submit("register.open", { openingFloatMinor: 0 });
    const sale = await ringUp(venue, { items: { cappuccino: 1 }, tableId: "4", paidBy: "cash" });
    await signIn(page, venue, "owner", `/orders?order=${sale.id}`, sources);
    await expect(page.getByRole("button", { name: "Refund €3.20" })).toBeVisible();
    await notify(page, "Counter: receipt print failed");
    await expectNothingUnderNotices(page);
    await shots(page, `order-detail-under-notice-${screen.name}`);
  });
}

test("on the phone, the change to count out and the switch to the catalog under it move clear of a notice", async ({
  page,
  venue,
  sources,
}) => {
  await page.setViewportSize(SCREENS[1] ?? { width: 390, height: 844 });
  const till = await cashierAtOpenTill(page, venue, sources);
  await till.openTakeAway();
  await page.getByRole("radio", { name: "Catalog" }).click();
  await till.tap("Espresso");
  await page.getByRole("radio", { name: "Order" }).click();
  await till.sendAndPay();
  await button(till.payment, "€5.00").click();
  await button(till.payment, "Take €5.00").click();
  await expect(page.getByRole("status", { name: "Change due" })).toContainText("€3.20");

  // The change stands above the switch, which it pushed down to where the notices come. Looked at once the
  // notice has come to rest, since on its way in it lies over less.
  await notify(page, "Counter: receipt print failed");
  const notice = page.locator("[data-sonner-toast]").filter({ hasText: "Counter: receipt print failed" });
  await expect(async () => {
    const before = await notice.boundingBox();
    await page.waitForTimeout(200);
    expect(await notice.boundingBox()).toEqual(before);
  }).toPass();
  await expectNothingUnderNotices(page);
  await shots(page, "change-due-under-notice-phone");
});

test("nothing moves under a finger: a notice waits for it to lift, and its room is given back once it is still", async ({
  page,
  venue,
  sources,
}) => {
  const till = await cashierAtOpenTill(page, venue, sources);
  await till.openTakeAway();
  const tile = await till.tile("Espresso");
  const top = async () => (await tile.boundingBox())?.y ?? Number.NaN;
  const pressTile = async () => {
    const box = await tile.boundingBox();
    await page.mouse.move((box?.x ?? 0) + 20, (box?.y ?? 0) + 20);
    await page.mouse.down();
  };
  const from = "/src/ui/overlays/notifications.tsx";
  const title = "Counter: receipt print failed";
  const before = await top();

  // The print fails while the cashier is tapping the next item.
  await pressTile();
  await page.evaluate(async (module) => {
    const { toast } = await import(module);
    toast.error("Counter: receipt print failed", { duration: Infinity });
  }, from);
  await page.waitForTimeout(400);
  await expect(page.getByText(title)).toBeHidden();
  expect(await top()).toBeCloseTo(before, 0);
  await page.mouse.up();
  await expect(till.line("Espresso")).toHaveCount(1);

  await expect(page.getByText(title)).toBeVisible();
  await expectNothingUnderNotices(page);
  await page.waitForTimeout(STILL_MS);
  const moved = await top();
  expect(moved).toBeGreaterThan(before);

  // It goes while the next one is tapped: the tiles stay until the hand is still.
  await pressTile();
  await page.evaluate(async (module) => (await import(module)).toast.dismiss(), from);
  await expect(page.getByText(title)).toBeHidden();
  await page.waitForTimeout(400);
  expect(await top()).toBeCloseTo(moved, 0);
  await page.mouse.up();
  await expect(till.line("Espresso")).toContainText("2");
  await expect.poll(async () => Math.round(await top())).toBe(Math.round(before));
});

/** The pairs of notices showing that lie one over the other, and the notices whose words run past their box. */
function overlappingNotices(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const showing = [
      ...document.querySelectorAll<HTMLElement>("[data-sonner-toast]:not([data-removed=true])"),
    ];
    const found: string[] = [];
    for (const [index, first] of showing.entries()) {
      if (first.scrollHeight > first.clientHeight + 1)
        found.push(`“${first.textContent}” runs ${first.scrollHeight - first.clientHeight} px past its box`);
      for (const second of showing.slice(index + 1)) {
        const a = first.getBoundingClientRect();
        const b = second.getBoundingClientRect();
        const across = Math.min(a.right, b.right) - Math.max(a.left, b.left);
        const down = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
        if (across > 0 && down > 0.5)
          found.push(`“${first.textContent}” and “${second.textContent}” overlap by ${Math.round(down)} px`);
      }
    }
    return found;
  });
}

test("two notices stack without covering each other or the till's controls, whatever the window's width", async ({
  page,
  venue,
  sources,
}) => {
  await page.setViewportSize(SCREENS[0] ?? { width: 1366, height: 768 });
  const till = await cashierAtOpenTill(page, venue, sources);
  await till.openTakeAway();
  await till.tap("Espresso");
  // Both at once, the second with an action, which takes a line of its own on a phone.
  await page.evaluate(async (from) => {
    const { toast } = await import(from);
    toast.error("Counter: receipt print failed", {
      description: "Check that it is switched on and has paper.",
      duration: Infinity,
    });
    toast.info("Update v0.4.1 available", {
      description: "It installs once the till is closed for the day.",
      action: { label: "Install now", onClick: () => {} },
      duration: Infinity,
    });
  }, "/src/ui/overlays/notifications.tsx");
  await expect(page.getByText("Install now")).toBeVisible();
  for (const size of [SCREENS[0], { width: 1280, height: 800 }, SCREENS[1]]) {
    await page.setViewportSize(size ?? { width: 390, height: 844 });
    await expect(async () => {
      const before = await page.locator("[data-sonner-toaster]").boundingBox();
      await page.waitForTimeout(200);
      expect(await page.locator("[data-sonner-toaster]").boundingBox()).toEqual(before);
      expect(await overlappingNotices(page), `at ${size?.width} px`).toEqual([]);
    }).toPass({ timeout: 3000 });
    await expectNothingUnderNotices(page);
  }
  await shots(page, "two-notices");
});
