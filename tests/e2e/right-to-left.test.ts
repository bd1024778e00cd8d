import type { Locator, Page } from "@playwright/test";
import { expect, openNetwork, shots, signIn, test } from "./support/index.ts";
import { receiveDelivery } from "./support/intake.ts";
import { sendTab } from "./support/sales.ts";
import { wordsOf } from "./support/texts.ts";
import { button } from "./support/till.ts";

const NAME = "Alder & Co.";
const PHONE = "+44 20 7946 0958";
const STAFF = "Olivia Hart Jr.";

/**
 * Whether `text` reads from left to right wherever it stands inside `within`: its first letter is drawn left of
 * its last. Answers how many places showed it, so that a text that is not shown at all does not pass.
 */
function leftToRight(within: Locator, text: string) {
  return within.evaluate((root, text) => {
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    const box = (node: Text, index: number) => {
      const range = document.createRange();
      range.setStart(node, index);
      range.setEnd(node, index + 1);
      return range.getBoundingClientRect();
    };
    const places: boolean[] = [];
    for (let node = walker.nextNode() as Text | null; node; node = walker.nextNode() as Text | null) {
      const at = node.data.indexOf(text);
      if (at >= 0 && node.parentElement?.checkVisibility())
        places.push(box(node, at).left < box(node, at + text.length - 1).left);
    }
    return places;
  }, text);
}

async function readsLeftToRight(within: Locator, text: string) {
  await expect(within).toContainText(text);
  const places = await leftToRight(within, text);
  expect(places.length, `${text} shown`).toBeGreaterThan(0);
  expect(places, `${text} read from the left`).not.toContain(false);
}

/** Whether the first back arrow in `page` points right: its head stands right of the arrow's middle. */
const backPointsRight = (page: Page) =>
  page
    .locator("svg.lucide-arrow-left")
    .first()
    .evaluate((arrow) => {
      const head = arrow.querySelector("path")?.getBoundingClientRect();
      const whole = arrow.getBoundingClientRect();
      return head !== undefined && head.left + head.width / 2 > whole.left + whole.width / 2;
    });

test.describe.configure({ mode: "parallel" });
for (const language of ["ar", "he"]) {
  test(`in ${language} a Latin name and a phone number keep their own direction, and back points right`, async ({
    page,
    venue,
  }) => {
    const t = wordsOf(language);
    await venue.configure({
      locale: { uiLanguage: language, currency: { symbolPosition: "before" } },
      "customers.enabled": "true",
    });
    await venue.submit("register.open", { openingFloatMinor: 10000 });

    // Typed into a box, the name runs from the left; the empty box keeps the page's side for its placeholder.
    await signIn(page, venue, "owner");
    await expect(page.locator("html")).toHaveAttribute("dir", "rtl");
    await button(page, t("tessaron.order.new")).first().click();
    const nameBox = page.getByRole("textbox", { name: t("tessaron.order.customer_name") });
    const direction = () => nameBox.evaluate((box) => getComputedStyle(box).direction);
    expect(await direction()).toBe("rtl");
    await nameBox.fill(NAME);
    expect(await direction()).toBe("ltr");
    await shots(page, `rtl-${language}-new-order`);
    await button(page.getByRole("dialog").last(), t("tessaron.order.open")).click();
    const order = page.getByRole("complementary", { name: t("tessaron.order.order") });
    await readsLeftToRight(order.getByRole("heading").first(), NAME);
    await shots(page, `rtl-${language}-till`);

    const tab = await sendTab(venue, NAME, [["espresso", 180]]);
    await signIn(page, venue, "owner", "/orders");
    await readsLeftToRight(page.getByRole("button", { name: NAME }).first(), NAME);
    await shots(page, `rtl-${language}-orders`);
    await signIn(page, venue, "owner", `/orders?order=${tab}`);
    const detail = page.getByRole("complementary", { name: t("tessaron.order.order") });
    await readsLeftToRight(detail, NAME);
    await shots(page, `rtl-${language}-order-detail`);

    await venue.submit("customer.create", {
      fields: { kind: "individual", displayName: NAME, phone: PHONE },
    });
    await signIn(page, venue, "owner", "/customers");
    const row = page.getByRole("button", { name: NAME });
    await readsLeftToRight(row, NAME);
    await readsLeftToRight(row, PHONE);
    await shots(page, `rtl-${language}-customers`);

    // A staff name stands alone in the roster and the rail, where its full stop would otherwise move to its left.
    await venue.invoke("staff_update", {
      id: venue.staff.owner.id,
      name: STAFF,
      actorStaffId: venue.staffId,
    });
    await signIn(page, venue, "owner", "/staff");
    await readsLeftToRight(page.locator("body"), STAFF);
    await shots(page, `rtl-${language}-staff`);

    await signIn(page, venue, "owner", "/settings/locale");
    await expect(page.locator("svg.lucide-arrow-left").first()).toBeVisible();
    expect(await backPointsRight(page)).toBe(true);
  });
}

test("in Hebrew the e-mail preview shows English wording from the left, as the message reads", async ({
  page,
  venue,
}) => {
  const t = wordsOf("he");
  await venue.configure({ locale: { uiLanguage: "he" }, "email.enabled": "true" });
  await signIn(page, venue, "owner", "/settings/email");
  await page.getByRole("tab", { name: t("tessaron.email.tab_wording") }).click();
  const subject = page.getByText(/^Your receipt from /);
  await expect(subject).toBeVisible();
  // Set right to left with the page, its full stops stood at the wrong end of each sentence.
  expect(await subject.evaluate((line) => getComputedStyle(line).direction)).toBe("ltr");
  await readsLeftToRight(page.locator("p", { hasText: "Thank you for visiting" }), "Thank you");
  await shots(page, "rtl-he-email-preview");
});

/** Whether `first` is drawn left of `second`. */
const leftOf = async (first: Locator, second: Locator) =>
  ((await first.boundingBox())?.x ?? Number.NaN) < ((await second.boundingBox())?.x ?? Number.NaN);

for (const position of ["after", "before"] as const) {
  test(`in Arabic the payment's keypad writes the amount as the venue does, its mark ${position} it`, async ({
    page,
    venue,
  }) => {
    const t = wordsOf("ar");
    await venue.configure({ locale: { uiLanguage: "ar", currency: { symbolPosition: position } } });
    await venue.submit("register.open", { openingFloatMinor: 10000 });
    await signIn(page, venue, "owner");
    await button(page, t("tessaron.order.new")).first().click();
    await button(page.getByRole("dialog").last(), t("tessaron.order.open")).click();
    await page.getByRole("searchbox").fill("Espresso");
    await button(page.getByRole("region", { name: t("tessaron.order.catalog") }), "Espresso").click();
    const order = page.getByRole("complementary", { name: t("tessaron.order.order") });
    await expect(button(order, t("tessaron.order.pay"))).toBeEnabled();
    await button(order, t("tessaron.order.pay")).click();
    await button(page.getByRole("dialog").last(), t("tessaron.order.send_then_pay")).click();
    const payment = page.getByRole("region", { name: t("tessaron.payment.title") });
    // The figure and the mark of the box that the keypad writes into, which on the right-to-left page traded
    // places and read "€ 1.80" where every other amount reads "1.80 €".
    const received = payment.getByRole("button", { name: new RegExp(`^${t("tessaron.payment.received")}`) });
    const [figure, mark] = [
      received.getByText("1.80", { exact: true }),
      received.getByText("€", { exact: true }),
    ];
    await expect(figure).toBeVisible();
    expect(await leftOf(figure, mark)).toBe(position === "after");
    await shots(page, `rtl-ar-keypad-${position}`);
  });
}

test("in Arabic the pairing dialog names a device that joined in its own direction, its full stop at its end", async ({
  page,
  venue,
  pair,
}) => {
  const t = wordsOf("ar");
  await venue.configure({ locale: { uiLanguage: "ar" } });
  await openNetwork(venue);
  await signIn(page, venue, "owner", "/settings/devices");
  await button(page, t("tessaron.devices.pair")).first().click();
  const dialog = page.getByRole("dialog", { name: t("tessaron.devices.pair") });
  await expect(dialog).toContainText(t("tessaron.devices.address"));
  // The till of a concession, named for it.
  await pair("terminal", NAME);
  // Set into the page's sentence as it was, the name's full stop stood at its left: ".Alder & Co".
  await readsLeftToRight(dialog, NAME);
  await shots(page, "rtl-ar-paired");
  await button(dialog, t("common.done")).click();
  await readsLeftToRight(page.getByRole("article", { name: NAME }), NAME);
});

test("in Arabic a platform order's code reads from the left on its card and in the history, its sign before it", async ({
  page,
  venue,
}) => {
  await venue.configure({ "intake.enabled": "true", locale: { uiLanguage: "ar" } });
  await receiveDelivery(venue, {
    externalOrderId: "wolt-1",
    displayCode: "W1029",
    paymentType: "prepaid",
    customerName: "Alexandra Petrova",
    items: [{ externalId: "1", name: "Espresso", qty: 1, unitPriceMinor: 220, modifiers: [] }],
    totalMinor: 220,
  });
  await signIn(page, venue, "owner", "/delivery");
  // Its sign, a neutral, took the line's direction and stood at the right of the code: "W1029#".
  const card = page.getByRole("article", { name: /W1029/ });
  await readsLeftToRight(card, "#W1029");
  await shots(page, "delivery-code-ar");

  await venue.submit("external_order.reject", { externalOrderId: "wolt-1", reason: "Too busy" });
  await page.getByRole("tab", { name: wordsOf("ar")("tessaron.delivery.tab_history") }).click();
  await readsLeftToRight(page.getByRole("main"), "#W1029");
});
