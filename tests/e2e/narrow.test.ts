import type { Locator } from "@playwright/test";
import { shortFingerprint } from "@/domain/fingerprint";
import type { LanStatus } from "@/native/bindings.gen";
import { expect, open, shots, signIn, test } from "./support/index.ts";
import { receiveDelivery } from "./support/intake.ts";
import { ringUp, sendTab } from "./support/sales.ts";
import { saveSupplier } from "./support/suppliers.ts";
import { LANGUAGES_WITH_TEXTS, wordsBrokenIn, wordsOf } from "./support/texts.ts";
import { button, cashierAtOpenTill, Till } from "./support/till.ts";
import { freePort, setNetwork } from "./support/wire-device.ts";

const PHONE = { width: 390, height: 844 };
/** A tab's name keeps on a phone to a line of 6.5 rem (18 px), with its padding of 0.5 rem on either side, unless
 *  one of its words alone is longer. */
const LONGEST_TAB_PX = 7.5 * 18 + 1;

/** Whether the tab shows whole in its row, clear of the row's cut and faded ends. */
async function inSight(row: Locator, part: Locator): Promise<boolean> {
  const [box, within] = [await part.boundingBox(), await row.boundingBox()];
  if (!box || !within) return false;
  // The row fades by `--tabs-fade` (in rem) at each end that has more beyond it.
  const { fade, before, after } = await row.evaluate((list: HTMLElement) => ({
    fade:
      Number.parseFloat(getComputedStyle(list).getPropertyValue("--tabs-fade")) *
      Number.parseFloat(getComputedStyle(document.documentElement).fontSize),
    before: list.dataset.moreBefore !== undefined,
    after: list.dataset.moreAfter !== undefined,
  }));
  const rightToLeft = await row.evaluate((list) => getComputedStyle(list).direction === "rtl");
  const [left, right] = rightToLeft ? [after, before] : [before, after];
  return (
    box.x >= within.x + (left ? fade : 0) - 1 &&
    box.x + box.width <= within.x + within.width - (right ? fade : 0) + 1
  );
}

/** The width of the widest word that `element` shows. */
function widestWord(element: Locator): Promise<number> {
  return element.evaluate((within) => {
    const walker = document.createTreeWalker(within, NodeFilter.SHOW_TEXT);
    let widest = 0;
    for (let text = walker.nextNode() as Text | null; text; text = walker.nextNode() as Text | null)
      for (const word of text.data.matchAll(/\S+/gu)) {
        const range = document.createRange();
        range.setStart(text, word.index);
        range.setEnd(text, word.index + word[0].length);
        widest = Math.max(widest, range.getBoundingClientRect().width);
      }
    return widest;
  });
}

/** Waits until the row has come to rest: the same scroll for several frames running. */
async function atRest(row: Locator): Promise<void> {
  await row.evaluate(
    (element) =>
      new Promise<void>((resolve) => {
        let left = element.scrollLeft;
        let still = 0;
        const frame = () => {
          if (element.scrollLeft === left) still += 1;
          else [left, still] = [element.scrollLeft, 0];
          if (still >= 5) resolve();
          else requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      }),
  );
}

/** That the words of `part` wrap inside it rather than run past its edge, and that it shows whole in `around`. */
async function expectWrapsInSight(around: Locator, part: Locator): Promise<void> {
  expect(await part.evaluate((box) => box.scrollWidth <= box.clientWidth)).toBe(true);
  expect(await inSight(around, part)).toBe(true);
}

test("on a phone the reports' tabs scroll, with a sign at the end that more are there", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  await signIn(page, venue, "owner", "/reports");
  const tabs = page.getByRole("tablist", { name: "Reports" });
  const last = tabs.getByRole("tab").last();
  await expect(tabs.getByRole("tab", { name: "Day" })).toHaveAttribute("aria-selected", "true");
  expect(await inSight(tabs, last)).toBe(false);

  const after = page.getByRole("button", { name: "Show the ones after" });
  await expect(after).toBeVisible();
  await expect(page.getByRole("button", { name: "Show the ones before" })).toHaveCount(0);
  await shots(page, "report-tabs-narrow");
  for (let press = 0; press < 6 && (await after.count()) > 0; press++) {
    await after.click();
    await atRest(tabs);
  }
  await expect(after).toHaveCount(0);
  await expect.poll(() => inSight(tabs, last)).toBe(true);
  await expect(page.getByRole("button", { name: "Show the ones before" })).toBeVisible();
  await last.click();
  await expect(last).toHaveAttribute("aria-selected", "true");
});

test("on a phone a chosen tab with a long name shows whole between the row's chevrons, in every language", async ({
  page,
  venue,
}) => {
  test.setTimeout(120_000);
  await page.setViewportSize(PHONE);
  await venue.configure({ "email.enabled": "true" });
  const faults: string[] = [];
  for (const language of LANGUAGES_WITH_TEXTS) {
    const t = wordsOf(language);
    await venue.configure({ locale: { uiLanguage: language } });
    await signIn(page, venue, "owner", "/settings/email");
    const tabs = page.getByRole("tablist", { name: t("tessaron.modules.email_name") });
    // Wider than the room between the chevrons, "Asiakirjat ja tekstit" stood cut by the fade on either side,
    // and the Greek "Απενεργοποίηση" was wider than the line that the others keep to: a word as long widens its
    // tab, and a name of several words keeps to the line.
    for (const key of ["tab_wording", "tab_module"]) {
      const tab = tabs.getByRole("tab", { name: t(`tessaron.email.${key}`) });
      await tab.click();
      await expect(tab).toHaveAttribute("aria-selected", "true");
      await atRest(tabs);
      if (!(await inSight(tabs, tab))) faults.push(`${language}: ${key} out of sight`);
      const width = (await tab.boundingBox())?.width ?? 0;
      const name = (await tab.locator(":scope > span").first().boundingBox())?.width ?? 0;
      if (width > LONGEST_TAB_PX && name > (await widestWord(tab)) + 1)
        faults.push(`${language}: ${key} is ${width} px wide`);
      for (const word of await wordsBrokenIn(tab)) faults.push(`${language}: ${key} breaks ${word}`);
    }
    for (const tab of await tabs.getByRole("tab").all())
      if (await tab.evaluate((each) => each.scrollWidth > each.clientWidth + 1))
        faults.push(`${language}: ${await tab.textContent()} runs past its tab`);
  }
  await shots(page, "email-tabs-narrow");
  expect(faults).toEqual([]);
});

test("a chosen tab at the end of a phone's row is in sight again after the window was widened and narrowed", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  await venue.configure({ "email.enabled": "true", locale: { uiLanguage: "el" } });
  const t = wordsOf("el");
  await signIn(page, venue, "owner", "/settings/email");
  const tabs = page.getByRole("tablist", { name: t("tessaron.modules.email_name") });
  const last = tabs.getByRole("tab").last();
  await last.click();
  await expect(last).toHaveAttribute("aria-selected", "true");
  await expect.poll(() => inSight(tabs, last)).toBe(true);
  // Wide enough for every tab the browser takes the row back to its start, and the row stayed there once
  // it was narrow again, with the chosen tab beyond its end.
  await page.setViewportSize({ width: 1366, height: 768 });
  await expect.poll(() => tabs.evaluate((row) => row.scrollWidth <= row.clientWidth + 1)).toBe(true);
  await expect.poll(() => tabs.evaluate((row) => row.scrollLeft)).toBe(0);
  await page.setViewportSize(PHONE);
  await expect.poll(() => inSight(tabs, last)).toBe(true);
  await shots(page, "email-tabs-narrowed-again");
});

test("on a phone in a long language no button, title or description of a settings page runs out of its place", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  const faults: string[] = [];
  // Where a section's button, with a name longer than the line, stood wider than the page, and a row's
  // button to the page where its setting is made ran past the row's edge, as did the one beside the
  // supply's country, the kiosk's buttons to take the venue's opening hours and to preview it, the one
  // to import a card terminal, and a choice of the scanner's connection; and an open payment method's
  // button to choose its picture, which widened the method's fields past its card. A button's name that took
  // two lines stood centred away from its icon.
  for (const [language, path, settings, opened] of [
    ["el", "data"],
    ["el", "backoffice"],
    ["fi", "prices"],
    ["fi", "supply"],
    ["de", "kiosk"],
    ["el", "kiosk"],
    ["de", "payments"],
    ["de", "payments", {}, "main [aria-expanded=false]"],
    ["ru", "payments", {}, "main [aria-expanded=false]"],
    ["de", "scanning", { "scan.enabled": "true" }],
  ] as const) {
    await venue.configure({ locale: { uiLanguage: language }, ...settings });
    await signIn(page, venue, "owner", `/settings/${path}`);
    await expect(page.locator("main [data-slot=button]").first()).toBeVisible();
    if (opened) {
      await page.locator(opened).last().click();
      await expect(page.locator(opened.replace("false", "true"))).toBeVisible();
    }
    // Past its card's edge a button is cut off, as the card clips what runs out of it.
    const past = await page.evaluate(() =>
      [
        ...document.querySelectorAll<HTMLElement>("main [data-slot=button], main [data-slot=segment]"),
      ].flatMap((control) => {
        const own = control.getBoundingClientRect();
        const card = control.closest("[data-slot=card]")?.getBoundingClientRect();
        const [left, right] = [
          card?.left ?? 0,
          Math.min(card?.right ?? window.innerWidth, window.innerWidth),
        ];
        return own.width > 0 && (own.right > right + 1 || own.left < left - 1) ? [control.textContent] : [];
      }),
    );
    for (const name of past) faults.push(`${language} ${path}: ${name}`);
    const apart = await page.evaluate(() => {
      const found: string[] = [];
      for (const control of document.querySelectorAll<HTMLElement>("main [data-slot=button]")) {
        const icon = control.querySelector(":scope > svg");
        const name = [...control.childNodes].filter((node) => node !== icon);
        const [first, last] = [name[0], name.at(-1)];
        if (!icon || !first || !last || control.offsetWidth === 0) continue;
        const text = document.createRange();
        text.setStartBefore(first);
        text.setEndAfter(last);
        const [own, words] = [icon.getBoundingClientRect(), text.getBoundingClientRect()];
        const gap =
          getComputedStyle(control).direction === "rtl" ? own.left - words.right : words.left - own.right;
        // Beside its icon the name keeps to the button's own gap of 0.5 rem.
        if (gap > 9) found.push(`${control.textContent} ${Math.round(gap)} px from its icon`);
      }
      return found;
    });
    for (const fault of apart) faults.push(`${language} ${path}: ${fault}`);
    // The kiosk's week stood as a card inside its section's card, a frame in a frame.
    const framed = await page.locator("main [data-slot=card] [data-slot=card]").count();
    if (framed > 0) faults.push(`${language} ${path}: a card inside a card (${framed})`);
    // A word longer than the header's line ran on under the search.
    const header = page.locator("main header").first();
    for (const text of await header.locator("h1, p").all())
      if (await text.evaluate((each) => each.scrollWidth > each.clientWidth + 1))
        faults.push(`${language} ${path}: ${await text.textContent()} runs past its line`);
  }
  expect(faults).toEqual([]);
});

test("on a phone the payment scrolls under its Take bar, which covers none of its controls", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  const till = await cashierAtOpenTill(page, venue);
  await till.openTakeAway();
  await page.getByRole("radio", { name: "Catalog" }).click();
  await till.tap("Espresso");
  await page.getByRole("radio", { name: "Order" }).click();
  await till.sendAndPay();

  const take = await button(till.payment, "Take").boundingBox();
  const controls = till.payment.locator("button, [role=button]").filter({ hasNotText: /^Take/ });
  for (const control of await controls.all()) {
    await control.scrollIntoViewIfNeeded();
    const box = await control.boundingBox();
    expect(box && take && box.y + box.height <= take.y, (await control.textContent()) ?? "").toBe(true);
  }
  const tip = till.payment.getByRole("button", { name: /^Tip/ });
  await tip.click();
  await page.keyboard.type("1");
  await expect(tip).toContainText("1");
  await shots(page, "payment-narrow");
});

for (const screen of [PHONE, { width: 1366, height: 768 }]) {
  test(`at ${screen.width} px the change to count out stands over no control`, async ({ page, venue }) => {
    await page.setViewportSize(screen);
    const narrow = screen.width < 500;
    const till = await cashierAtOpenTill(page, venue);
    await till.openTakeAway();
    if (narrow) await page.getByRole("radio", { name: "Catalog" }).click();
    await till.tap("Espresso");
    if (narrow) await page.getByRole("radio", { name: "Order" }).click();
    await till.sendAndPay();
    await button(till.payment, "€5.00").click();
    await button(till.payment, "Take €5.00").click();
    const change = page.getByRole("status", { name: "Change due" });
    await expect(change).toContainText("€3.20");

    const covered = await change.evaluate((band) => {
      const box = band.getBoundingClientRect();
      (band as HTMLElement).style.visibility = "hidden";
      const under = [...document.querySelectorAll("button, input, a[href], [role=radio], [role=tab]")].filter(
        (control) => {
          const own = control.getBoundingClientRect();
          const left = Math.max(own.left, box.left);
          const right = Math.min(own.right, box.right);
          const top = Math.max(own.top, box.top);
          const bottom = Math.min(own.bottom, box.bottom);
          if (left >= right || top >= bottom) return false;
          const found = document.elementFromPoint((left + right) / 2, (top + bottom) / 2);
          return found !== null && (found === control || control.contains(found));
        },
      );
      (band as HTMLElement).style.visibility = "";
      return under.map((control) => control.getAttribute("aria-label") || control.textContent?.trim());
    });
    expect(covered).toEqual([]);
    await shots(page, `change-due-${screen.width}`);
  });
}

test("on a phone in Arabic the change to count out keeps its name clear of its amount", async ({
  page,
  venue,
}) => {
  const t = wordsOf("ar");
  await page.setViewportSize(PHONE);
  // A currency written by its code, as the walk's dirham is, makes the amount as wide as it gets on a phone.
  await venue.configure({ locale: { uiLanguage: "ar", currency: { mark: "EUR" } } });
  await venue.submit("register.open", { openingFloatMinor: 10000 });
  await signIn(page, venue, "owner");
  await button(page, t("tessaron.order.new")).first().click();
  await button(page.getByRole("dialog").last(), t("tessaron.order.open")).click();
  await page.getByRole("radio", { name: t("tessaron.order.catalog") }).click();
  await page.getByRole("searchbox").fill("Espresso");
  await button(page.getByRole("region", { name: t("tessaron.order.catalog") }), "Espresso").click();
  await page.getByRole("radio", { name: t("tessaron.order.order") }).click();
  const order = page.getByRole("complementary", { name: t("tessaron.order.order") });
  await button(order, t("tessaron.order.pay")).click();
  await button(page.getByRole("dialog").last(), t("tessaron.order.send_then_pay")).click();
  const payment = page.getByRole("region", { name: t("tessaron.payment.title") });
  await payment.getByRole("button", { name: /^\W*20\.00 EUR/ }).click();
  const take = t("tessaron.payment.take", { amount: "", method: "" }).split(" · ")[0]?.trim() ?? "";
  await payment.getByRole("button", { name: new RegExp(take) }).click();
  const change = page.getByRole("status", { name: t("tessaron.tender.change_due") });
  await expect(change).toContainText("18.20 EUR");

  // Its second word ran on over the amount where the name was squeezed narrower than that word.
  const overlap = await change.evaluate((band) => {
    const [name, amount] = [...band.querySelectorAll(":scope > span")];
    if (!name || !amount) return "missing";
    const range = document.createRange();
    range.selectNodeContents(name);
    const figure = amount.getBoundingClientRect();
    return [...range.getClientRects()].some(
      (letters) =>
        letters.left < figure.right &&
        letters.right > figure.left &&
        letters.top < figure.bottom &&
        letters.bottom > figure.top,
    );
  });
  expect(overlap).toBe(false);
  await shots(page, "change-due-narrow-ar");
});

test("on a phone in German a line's buttons show their names whole, the longer with the more room", async ({
  page,
  venue,
}) => {
  const t = wordsOf("de");
  await page.setViewportSize(PHONE);
  await venue.configure({ locale: { uiLanguage: "de" } });
  await signIn(page, venue, "owner");
  await button(page, t("tessaron.order.new")).first().click();
  await button(page.getByRole("dialog").last(), t("tessaron.order.open")).click();
  await page.getByRole("radio", { name: t("tessaron.order.catalog") }).click();
  await page.getByRole("searchbox").fill("Espresso");
  await button(page.getByRole("region", { name: t("tessaron.order.catalog") }), "Espresso").click();
  await page.getByRole("radio", { name: t("tessaron.order.order") }).click();
  const order = page.getByRole("complementary", { name: t("tessaron.order.order") });
  const toGo = order.getByRole("button", { name: t("tessaron.order.to_go_badge") });
  await expect(toGo).toBeVisible();

  // Shared out evenly, the row cut Mitnehmen short while Notiz and Rabatt had room to spare.
  const cut = await toGo
    .locator("xpath=..")
    .evaluate((row) =>
      [...row.querySelectorAll("button span")]
        .filter((name) => name.scrollWidth > name.clientWidth)
        .map((name) => name.textContent),
    );
  expect(cut).toEqual([]);
  await shots(page, "line-buttons-narrow-de");
});

test("on a phone a settled payment's Refund leaves its name and change room to read", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  await venue.submit("register.open", { openingFloatMinor: 0 });
  const sale = await ringUp(venue, { items: { cappuccino: 1, "carrot-cake": 1 }, tableId: "4" });
  await venue.submit("tender.apply", { orderId: sale.id, method: "cash", amountMinor: 1000 });
  await signIn(page, venue, "owner", "/orders");
  await page.getByRole("button", { name: /Table 4 Closed/ }).click();
  await expect(page.getByRole("button", { name: "Refund €7.70" })).toBeVisible();

  // Squeezed by the buttons beside it, the text stood a letter to a line.
  for (const text of ["Cash", "Change €2.30"]) {
    const box = await page.getByText(text, { exact: true }).boundingBox();
    expect(box && box.width > box.height, text).toBe(true);
  }
  await shots(page, "payment-refund-narrow");
});

test("on a phone a payment's amount in German keeps to one line beside its longer Refund", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  await venue.configure({ locale: { uiLanguage: "de" } });
  await venue.submit("register.open", { openingFloatMinor: 0 });
  const sale = await ringUp(venue, { items: { cappuccino: 1, "carrot-cake": 1 }, tableId: "4" });
  await venue.submit("tender.apply", { orderId: sale.id, method: "cash", amountMinor: 1000 });
  await signIn(page, venue, "owner", `/orders?order=${sale.id}`);
  await expect(page.getByRole("button", { name: "7.70 € erstatten" })).toBeVisible();

  // "10.00" stood above its "€" when the row's end was squeezed.
  const paid = page.getByText("10.00 €", { exact: true });
  const lines = await paid.evaluate((amount) => {
    const range = document.createRange();
    range.selectNodeContents(amount);
    return new Set([...range.getClientRects()].map(({ top }) => Math.round(top))).size;
  });
  expect(lines).toBe(1);
  await shots(page, "payment-amount-narrow-de");
});

test("on a phone in French a card payment's tip, Refund and amount stay inside the order's panel", async ({
  page,
  venue,
}) => {
  const t = wordsOf("fr");
  await page.setViewportSize(PHONE);
  await venue.configure({ locale: { uiLanguage: "fr" } });
  await venue.submit("register.open", { openingFloatMinor: 0 });
  const sale = await ringUp(venue, { items: { espresso: 2, croissant: 1 }, paidBy: "card" });
  await signIn(page, venue, "manager", `/orders?order=${sale.id}`);
  const refund = page.getByRole("button", { name: t("tessaron.tender.refund_amount", { amount: "5.80 €" }) });
  await expect(refund).toBeVisible();

  // With the tip's button before them, the Refund and the amount ran past the panel's edge.
  const panel = await page.getByRole("complementary", { name: t("tessaron.order.order") }).boundingBox();
  const paid = await page.getByText("5.80 €", { exact: true }).last().boundingBox();
  for (const [name, box] of [
    ["Refund", await refund.boundingBox()],
    ["amount", paid],
  ] as const)
    expect((box?.x ?? 0) + (box?.width ?? Infinity), name).toBeLessThanOrEqual(
      (panel?.x ?? 0) + (panel?.width ?? 0),
    );
  await shots(page, "payment-card-refund-narrow-fr");
});

test("on a phone the delivery history gives a guest's name room to read, not a few letters", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  await venue.configure({ "intake.enabled": "true" });
  const externalOrderId = "wolt-1";
  await receiveDelivery(venue, {
    externalOrderId,
    displayCode: "W1029",
    paymentType: "prepaid",
    customerName: "Alexandra Petrova",
    items: [{ externalId: "1", name: "Espresso", qty: 1, unitPriceMinor: 220, modifiers: [] }],
    totalMinor: 220,
  });
  await venue.submit("external_order.reject", { externalOrderId, reason: "Too busy" });
  await signIn(page, venue, "owner", "/delivery");
  await page.getByRole("tab", { name: "History" }).click();
  const name = page.getByRole("button", { name: /#W1029/ }).getByText("Alexandra Petrova");
  await expect(name).toBeVisible();
  expect(await name.evaluate((span) => span.scrollWidth <= span.clientWidth)).toBe(true);
  await shots(page, "delivery-history-narrow");
});

test("on a phone the test e-mail's address shows whole, Send test under it", async ({ page, venue }) => {
  await page.setViewportSize(PHONE);
  await venue.configure({
    "email.enabled": "true",
    "email.sender": { fromName: "Café Aurora", fromAddress: "till@cafe.example" },
    "email.transport": { kind: "smtp", host: "mail.cafe.example", port: 25, security: "none", username: "" },
  });
  await signIn(page, venue, "owner", "/settings/email");
  const section = page.getByRole("region", { name: "Send a test email" });
  const address = section.getByLabel("Send it to");
  await address.fill("manager@example.com");
  await expect(button(section, "Send test")).toBeEnabled();
  expect(await address.evaluate((box: HTMLInputElement) => box.scrollWidth <= box.clientWidth)).toBe(true);
  await shots(page, "email-test-narrow");
});

test("on a phone in German a supplier's Add company identifier wraps inside the dialog", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  await venue.configure({
    "inventory.enabled": "true",
    "purchasing.enabled": "true",
    locale: { uiLanguage: "de" },
  });
  await signIn(page, venue, "manager", "/purchasing");
  await button(page, "Neuer Lieferant").click();
  const dialog = page.getByRole("dialog");
  const add = button(dialog, "Unternehmenskennung hinzufügen");
  await add.click();
  await expect(dialog.getByLabel("Kennung", { exact: true })).toBeVisible();
  expect(await inSight(dialog, add)).toBe(true);
  const body = dialog.locator(".overflow-y-auto").first();
  expect(await body.evaluate((box) => box.scrollWidth <= box.clientWidth)).toBe(true);
  await shots(page, "supplier-identifier-narrow-de");
});

test("on a phone in German a supplier's name shows whole, its Edit and Archive under it", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  await venue.configure({
    "inventory.enabled": "true",
    "purchasing.enabled": "true",
    locale: { uiLanguage: "de" },
  });
  await saveSupplier(venue, "Mercado Central");
  await signIn(page, venue, "manager", "/purchasing");
  const row = page
    .getByRole("list", { name: "Lieferanten" })
    .getByRole("listitem", { name: "Mercado Central" });
  // Beside Bearbeiten and Archivieren the name kept to its first letter.
  const name = row.getByText("Mercado Central");
  await expect(name).toBeVisible();
  expect(await name.evaluate((span) => span.scrollWidth <= span.clientWidth)).toBe(true);
  expect(await inSight(row, button(row, "Archivieren"))).toBe(true);
  await shots(page, "suppliers-narrow-de");
});

test("on a phone in German a stock unit's facts keep each label clear of its value", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  await venue.configure({ "inventory.enabled": "true", locale: { uiLanguage: "de" } });
  await venue.submit("inventory.track", { name: "Cola", unit: "pc" });
  const [cola] = await venue.invoke<{ id: string }[]>("inventory_stock");
  await signIn(page, venue, "manager", `/inventory/${encodeURIComponent(cola?.id ?? "")}`);
  const facts = page.getByRole("region", { name: "Fakten" });
  // "Verkaufstempo" was wider than the room its value left it, and ran into "nichts verkauft".
  await expect(facts.getByText("Verkaufstempo, 30 Tage")).toBeVisible();
  for (const term of await facts.locator("dt").all()) {
    const [label, value] = [await term.boundingBox(), await term.locator("+ dd").boundingBox()];
    expect(await term.evaluate((each) => each.scrollWidth <= each.clientWidth)).toBe(true);
    // Beside its value or, where the two do not fit one line, above it.
    const beside = (label?.x ?? 0) + (label?.width ?? 0) <= (value?.x ?? 0);
    const above = (label?.y ?? 0) + (label?.height ?? 0) <= (value?.y ?? 0);
    expect(beside || above).toBe(true);
    expect(await wordsBrokenIn(term)).toEqual([]);
  }
  await shots(page, "stock-unit-facts-narrow-de");
});

test("on a phone in German a platform order's reasons to reject wrap inside their buttons", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  await venue.configure({ "intake.enabled": "true", locale: { uiLanguage: "de" } });
  await receiveDelivery(venue, {
    externalOrderId: "wolt-2",
    displayCode: "W42",
    paymentType: "prepaid",
    customerName: "Mia K.",
    items: [{ externalId: "1", name: "Espresso", qty: 1, unitPriceMinor: 220, modifiers: [] }],
    totalMinor: 220,
  });
  await signIn(page, venue, "owner", "/delivery");
  await page.getByRole("button", { name: "✕ Ablehnen…" }).first().click();
  const dialog = page.getByRole("dialog");
  const reason = dialog.getByRole("button", { name: "Gerade zu viel los — nicht rechtzeitig zuzubereiten" });
  await expect(reason).toBeVisible();
  await expectWrapsInSight(dialog, reason);
  await shots(page, "delivery-reject-narrow-de");
});

test("on a phone in German a notice's button takes a second line rather than run past the notice", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  // The intake is on and this terminal has no bridge: the board says so, with the way to its settings.
  await venue.configure({ "intake.enabled": "true", locale: { uiLanguage: "de" } });
  await signIn(page, venue, "owner", "/delivery");
  const notice = page.getByRole("status").filter({ hasText: "mit keiner Bridge verbunden" });
  const settings = notice.getByRole("button", { name: "Unter Einstellungen → Onlinebestellungen verbinden" });
  await expect(settings).toBeVisible();
  await expectWrapsInSight(notice, settings);
  await shots(page, "delivery-not-connected-narrow-de");
});

test("on a phone a table on the floor is drawn large enough for what it says, and the plan scrolls", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  await ringUp(venue, { items: { espresso: 2, "house-burger": 1 }, tableId: "1" });
  await signIn(page, venue, "owner", "/floor");
  const sheet = page.locator("[data-slot=floor-canvas]");
  const table = sheet.getByRole("button", { name: "1", exact: true });
  await expect(table).toContainText("17.10");
  // Fitted to the width of a phone, a table was some 28 px wide and its amount and age ran out of it.
  const spill = await table.evaluate((shape) => {
    const outer = shape.getBoundingClientRect();
    const words = document.createTreeWalker(shape, NodeFilter.SHOW_TEXT);
    const range = document.createRange();
    for (let word = words.nextNode(); word; word = words.nextNode()) {
      range.selectNodeContents(word);
      const inner = range.getBoundingClientRect();
      if (inner.left < outer.left || inner.right > outer.right || inner.bottom > outer.bottom)
        return word.textContent;
    }
    return "";
  });
  expect(spill).toBe("");
  const viewport = sheet.locator("..");
  expect(await viewport.evaluate((box) => box.scrollWidth > box.clientWidth)).toBe(true);
  await shots(page, "floor-narrow");
});

test("on a phone in Finnish a kiosk's add button keeps its price inside it", async ({
  page,
  venue,
  pair,
}) => {
  await page.setViewportSize(PHONE);
  await venue.configure({ "kiosk.enabled": "true", "catalog.languages": ["fi-FI"] });
  const t = wordsOf("fi");
  await open(page, await pair("kiosk", "Kiosk"));
  await page.getByRole("button", { name: t("tessaron.kiosk.start") }).click();
  await page.getByRole("button", { name: t("tessaron.kiosk.take_away") }).click();
  await page.locator('[data-kiosk="category-tile"]').filter({ hasText: "Coffee" }).click();
  await page.locator('[data-kiosk="item-tile"]').filter({ hasText: "Espresso" }).first().click();
  // Beside the back button and the count, Lisää tilaukseen took two lines and its €1.80 ran out of the button.
  const add = page.locator('[data-kiosk="sheet-add"]');
  await expect(add).toContainText("€1.80");
  const [box, price] = [await add.boundingBox(), await add.getByText("€1.80").boundingBox()];
  expect(box && price && price.x + price.width <= box.x + box.width && price.x >= box.x).toBe(true);
  expect(box && box.x + box.width <= PHONE.width).toBe(true);
  await shots(page, "kiosk-sheet-narrow-fi");
});

test("on a phone a page's long title breaks between its words, never inside one", async ({ page, venue }) => {
  await page.setViewportSize(PHONE);
  await venue.configure({ locale: { uiLanguage: "es" } });
  await signIn(page, venue, "owner", "/settings/data");
  const title = page.getByRole("heading", { level: 1, name: "Datos y almacenamiento" });
  await expect(title).toBeVisible();
  expect(await wordsBrokenIn(title)).toEqual([]);
});

test("on a phone in German a tab's or a total's long word shows whole, never broken at a letter", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  await venue.configure({
    "intake.enabled": "true",
    "inventory.enabled": "true",
    "purchasing.enabled": "true",
    locale: { uiLanguage: "de" },
  });
  // The tab stood as Plattformei and nträge, its row's tabs each kept to a line of 6.5 rem.
  await signIn(page, venue, "owner", "/delivery");
  const tab = page.getByRole("tab", { name: "Plattformeinträge" });
  await tab.click();
  await expect(tab).toHaveAttribute("aria-selected", "true");
  expect(await wordsBrokenIn(tab)).toEqual([]);
  expect(await tab.evaluate((each) => each.scrollWidth <= each.clientWidth + 1)).toBe(true);
  await shots(page, "delivery-tabs-narrow-de");

  // The purchase order's total stood as Angebots and summe beside its amount.
  const supplier = await saveSupplier(venue, "Mercado Central");
  await venue.submit("inventory.track", { name: "Cola", unit: "pc" });
  const [cola] = await venue.invoke<{ id: string }[]>("inventory_stock");
  await venue.submit("purchasing.order_save", {
    id: crypto.randomUUID(),
    expectedRevision: 0,
    supplierId: supplier.id,
    reference: "PO-7",
    note: "",
    lines: [
      {
        id: crypto.randomUUID(),
        supplierSku: null,
        stockUnitId: cola?.id ?? "",
        name: "Cola",
        measure: "pc",
        qtyMilli: 2_400_000,
        packMilli: null,
        unitCostMinor: 5_125,
        packCostMinor: null,
      },
    ],
  });
  await signIn(page, venue, "manager", "/purchasing");
  await page.getByRole("button", { name: /PO-7/u }).first().click();
  const total = page
    .getByRole("region", { name: "Einkaufsbestellung", exact: true })
    .getByText("Angebotssumme");
  await expect(total).toBeVisible();
  expect(await wordsBrokenIn(total)).toEqual([]);
  expect(await total.evaluate((label) => label.scrollWidth <= label.clientWidth + 1)).toBe(true);
  await shots(page, "purchase-total-narrow-de");
});

test("on a phone the kitchen screen's settings stay at the end of its title's line, with or without stations", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  const faults: string[] = [];
  for (const stations of [
    [],
    [
      { id: "kitchen", name: "Hot kitchen" },
      { id: "bar", name: "Bar" },
    ],
  ]) {
    await venue.configure({ stations });
    await signIn(page, venue, "owner", "/?kds=1");
    const title = await page.getByRole("heading", { name: "All stations" }).boundingBox();
    const settings = await page.getByRole("button", { name: "Screen settings" }).boundingBox();
    // It stood alone on a row of its own under the title and the count.
    if (!title || !settings || settings.y >= title.y + title.height)
      faults.push(`${stations.length} stations: the settings stand under the title`);
  }
  await shots(page, "kitchen-header-narrow");
  expect(faults).toEqual([]);
});

test("on a phone a kitchen card's long tab name takes a second line before it is cut", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  await venue.configure({ locale: { uiLanguage: "de" } });
  await sendTab(venue, "Geburtstag Schneider", [["espresso", 180]]);
  await signIn(page, venue, "owner", "/?kds=1");
  const name = page.getByText("Geburtstag Schneider", { exact: true });
  await expect(name).toBeVisible();

  // It ran to an ellipsis on its line under the order's number, the rest of the card's width left empty. A line
  // held back would stand below its box; the letters' own overhang is less than half of one.
  const cut = await name.evaluate(
    (text) =>
      text.scrollWidth > text.clientWidth ||
      text.scrollHeight > text.clientHeight + Number.parseFloat(getComputedStyle(text).lineHeight) / 2,
  );
  expect(cut).toBe(false);
  await shots(page, "kitchen-card-name-narrow");
});

test("on a phone the pairing dialog's fingerprint breaks two groups and two, where it does not fit one line", async ({
  page,
  venue,
}) => {
  await page.setViewportSize(PHONE);
  await setNetwork(venue, true, await freePort());
  const { certSha256 } = await venue.invoke<LanStatus>("lan_settings");
  await signIn(page, venue, "owner", "/settings/devices");
  await page.getByRole("button", { name: "Pair a device" }).click();
  const fingerprint = page.getByRole("dialog").getByText(shortFingerprint(certSha256 as string));
  // The top of each of the four groups, in the order they read.
  const tops = await fingerprint.evaluate((element) => {
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    const groups: number[] = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode())
      for (const match of (node.textContent ?? "").matchAll(/\S+/g)) {
        const range = document.createRange();
        range.setStart(node, match.index);
        range.setEnd(node, match.index + match[0].length);
        groups.push(Math.round(range.getBoundingClientRect().top));
      }
    return groups;
  });
  expect(tops).toHaveLength(4);
  const [first, second, third, fourth] = tops;
  // On one line, or two of two: never three and one.
  expect(second).toBe(first);
  expect(fourth).toBe(third);
  await shots(page, "pairing-fingerprint-narrow");
});

test("on a phone the orders' search says whole what it finds, in every language", async ({ page, venue }) => {
  test.setTimeout(120_000);
  await page.setViewportSize(PHONE);
  const faults: string[] = [];
  for (const language of LANGUAGES_WITH_TEXTS) {
    await venue.configure({ locale: { uiLanguage: language } });
    await signIn(page, venue, "owner", "/orders");
    const search = page.getByRole("searchbox", { name: wordsOf(language)("tessaron.orders.search") });
    await expect(search).toBeVisible();
    // What an empty box says is cut at its edge, in German Nummer, Beleg, Tisch oder N.
    const over = await search.evaluate((input: HTMLInputElement) => {
      const own = getComputedStyle(input);
      const probe = document.body.appendChild(document.createElement("span"));
      probe.textContent = input.placeholder;
      for (const property of ["font", "letterSpacing", "wordSpacing", "fontFeatureSettings"] as const)
        probe.style[property] = own[property];
      probe.style.whiteSpace = "pre";
      probe.style.position = "absolute";
      const room =
        input.clientWidth - Number.parseFloat(own.paddingLeft) - Number.parseFloat(own.paddingRight);
      const over = probe.getBoundingClientRect().width - room;
      probe.remove();
      return over;
    });
    if (over > 0.5) faults.push(`${language}: ${Math.ceil(over)} px past the box`);
  }
  await shots(page, "orders-search-narrow");
  expect(faults).toEqual([]);
});

test("on a phone a segmented choice that does not fit one row shares its rows evenly, every name whole", async ({
  page,
  venue,
}) => {
  test.setTimeout(120_000);
  await page.setViewportSize(PHONE);
  await venue.configure({ "scan.enabled": "true" });
  const faults: string[] = [];
  // Each left its last segment alone on a row of its own, or its first alone above the others: the payment
  // method's kind in Russian (Другое under Наличные and Карта), a document's characters in English (cp852
  // under ascii, translit and utf8), the device's density and layout in Russian, a scanned code's kinds in
  // Arabic, and the approval of a discount in Finnish.
  for (const [language, path, opened] of [
    ["ru", "payments", "main [aria-expanded=false]"],
    ["en", "documents"],
    ["ru", "device"],
    ["ar", "scanning", "main [role=tab] >> nth=2"],
    ["fi", "orders", "main [role=tab] >> nth=2"],
  ] as const) {
    await venue.configure({ locale: { uiLanguage: language } });
    await signIn(page, venue, "owner", `/settings/${path}`);
    await expect(page.locator("main [data-slot=button]").first()).toBeVisible();
    if (opened) await page.locator(opened).last().click();
    await expect(page.locator("main [data-slot=segment]").last()).toBeVisible();
    // A group lays its rows again once the faces have come, and when its width changes: looked at once they are
    // in and two frames have been drawn since, where a fixed 300 ms was taken for it.
    await page.evaluate(async () => {
      await document.fonts.ready;
      await new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn)));
    });
    const found = await page.evaluate(() =>
      [...document.querySelectorAll<HTMLElement>("main [role=radiogroup]")].flatMap((group) => {
        const segments = [...group.querySelectorAll<HTMLElement>(":scope > [data-slot=segment]")];
        if (segments.length === 0 || group.offsetWidth === 0) return [];
        const rows: number[] = [];
        let top = Number.NaN;
        for (const segment of segments) {
          const at = segment.getBoundingClientRect().top;
          if (Math.abs(at - top) < 4) rows[rows.length - 1] = (rows.at(-1) ?? 0) + 1;
          else rows.push(1);
          top = at;
        }
        const names = segments.map((segment) => segment.textContent).join(", ");
        const even = rows.every(
          (count, row) => count <= (rows[row - 1] ?? count) && count >= (rows[0] ?? 0) - 1,
        );
        const alone = rows.length > 1 && rows.some((count) => count === 1) && rows.some((count) => count > 1);
        const cut = segments.filter(
          (segment) =>
            segment.scrollWidth > segment.clientWidth + 1 || segment.offsetWidth > group.clientWidth,
        );
        return [
          ...(even && !alone ? [] : [`${names}: rows of ${rows.join(" and ")}`]),
          ...cut.map((segment) => `${segment.textContent} cut`),
        ];
      }),
    );
    for (const fault of found) faults.push(`${language} ${path}: ${fault}`);
  }
  await shots(page, "segments-narrow");
  expect(faults).toEqual([]);
});

test("on a phone an option's price change stays whole on one line, its sign and mark with it", async ({
  page,
  venue,
}) => {
  await venue.configure({ locale: { uiLanguage: "en", currency: { symbolPosition: "after" } } });
  await signIn(page, venue, "owner", "/");
  const till = new Till(page);
  await till.openTakeAway();
  await till.tap("Flat white");
  await page.setViewportSize(PHONE);
  const change = till.dialog.getByText(/^\+\u2060?0\.60\s€$/u);
  await expect(change).toBeVisible();
  const lines = await change.evaluate((element) => {
    // Squeezed to nothing, as a long option's name squeezes it, it may break only where its text lets it.
    Object.assign((element as HTMLElement).style, { width: "0", minWidth: "0" });
    const range = document.createRange();
    range.selectNodeContents(element);
    return new Set([...range.getClientRects()].map(({ top }) => Math.round(top))).size;
  });
  expect(lines).toBe(1);
  await shots(page, "options-phone");
});
