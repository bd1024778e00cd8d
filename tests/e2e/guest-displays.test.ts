import { join } from "node:path";
import type { Page } from "@playwright/test";
import { THANKS_MS } from "@/features/displays/order/shown";
import type { KdsTicketView, OrderListRow, OrderView } from "@/native/bindings.gen";
import { saveSettingsPage } from "./support/controls.ts";
import { ROOT } from "./support/host.ts";
import { DEMO_MENU, type DemoVenue, expect, type Host, open, shots, signIn, test } from "./support/index.ts";
import { ringUp } from "./support/sales.ts";
import { button, Till } from "./support/till.ts";

const KITCHEN = "kds";
const MENU_ITEMS = DEMO_MENU.brands
  .flatMap(({ sections }) => sections)
  .flatMap(function items(section): {
    id: string;
    priceMinor: number;
  }[] {
    return [...(section.items ?? []), ...(section.sections ?? []).flatMap(items)];
  });
const priceOf = (id: string) => MENU_ITEMS.find((item) => item.id === id)?.priceMinor ?? 0;
const MANY = ["espresso", "cortado", "cold-brew", "shakshuka", "granola-bowl", "fries", "soup-of-the-day"]
  .concat(["pastel-de-nata", "croissant", "cinnamon-bun", "carrot-cake", "orange-juice", "lemonade"])
  .concat(["mint-tea", "sparkling-water"]);

/** A take-away order of two espressos, sent to the kitchen from `terminal`: answers its ticket. */
async function sendTakeAway(terminal: Host, venue: DemoVenue): Promise<KdsTicketView> {
  const opened = await terminal.submit("order.open", {
    orderType: "take_away",
    channel: "takeaway",
    brand: "house",
  });
  const orderId = opened.events[0]?.orderId as string;
  const espresso = { brand: "house", catalogItemId: "espresso", qty: 2, unitPriceMinor: 180 };
  await terminal.submit("item.add", { orderId, ...espresso });
  await terminal.submit("order.send", { orderId });
  const tickets = await venue.invoke<KdsTicketView[]>("get_kds_tickets", {
    station: null,
    includeServed: false,
  });
  return tickets.find((ticket) => ticket.orderId === orderId) as KdsTicketView;
}

const half = (page: Page, name: string) => page.getByRole("region", { name });

/** A board hangs on a television: its pictures are taken at that size too, light and dark. */
async function tvShots(page: Page, name: string) {
  await shots(page, name);
  if (!process.env.SHOTS) return;
  await page.setViewportSize({ width: 1920, height: 1080 });
  for (const colorScheme of ["light", "dark"] as const) {
    await page.emulateMedia({ colorScheme });
    await page.screenshot({ path: join(ROOT, ".cache/shots", `${name}-tv-${colorScheme}.png`) });
  }
  await page.emulateMedia({ colorScheme: "light" });
}

test("the pickup board calls the number that the kitchen made ready, and says when the master is gone", async ({
  page,
  venue,
  pair,
}) => {
  await venue.configure({ "displays.pickupBoard": { enabled: true } });
  const [terminal, board] = [await pair("terminal", "Counter"), await pair("display", "Pickup")];
  await board.store("display_config", { kind: "pickup" });
  await open(page, board);

  const ticket = await sendTakeAway(terminal, venue);
  const number = String(ticket.orderNumber);
  await expect(half(page, "Preparing")).toContainText(number);
  await expect(half(page, "Ready for pickup")).not.toContainText(number);

  for (const to of ["in_progress", "ready"] as const)
    await venue.submit("ticket.bump", { ticketId: ticket.id, to }, KITCHEN);
  await expect(half(page, "Ready for pickup")).toContainText(number);
  await expect(half(page, "Preparing")).not.toContainText(number);
  await tvShots(page, "pickup-board");

  await venue.stop();
  await expect(page.getByRole("alert")).toContainText("The master cannot be reached");
  await expect(half(page, "Ready for pickup")).toContainText(number);
  await shots(page, "pickup-board-master-gone");

  await venue.start();
  await expect(page.getByRole("alert")).toHaveCount(0, { timeout: 25_000 });
  // Handed over, the number leaves the board that caught up by itself.
  await venue.submit("ticket.bump", { ticketId: ticket.id, to: "served" }, KITCHEN);
  await expect(half(page, "Ready for pickup")).not.toContainText(number);
});

test("a busy pickup board keeps every number in view", async ({ page, venue, pair }) => {
  await venue.configure({ "displays.pickupBoard": { enabled: true } });
  const [terminal, board] = [await pair("terminal", "Counter"), await pair("display", "Pickup")];
  await board.store("display_config", { kind: "pickup" });
  const tickets: KdsTicketView[] = [];
  for (let count = 0; count < 36; count += 1) tickets.push(await sendTakeAway(terminal, venue));
  for (const ticket of tickets.slice(0, 14))
    for (const to of ["in_progress", "ready"] as const)
      await venue.submit("ticket.bump", { ticketId: ticket.id, to }, KITCHEN);
  await open(page, board);

  await expect(half(page, "Ready for pickup").getByRole("listitem")).toHaveCount(14);
  await expect(half(page, "Preparing").getByRole("listitem")).toHaveCount(22);
  for (const { orderNumber } of tickets)
    await expect(
      page.getByRole("listitem").filter({ hasText: new RegExp(`^${orderNumber}$`) }),
    ).toBeInViewport({
      ratio: 1,
    });
  await tvShots(page, "pickup-board-busy");
});

test("a display device asks what it shows, and a switched-off kind says so", async ({
  page,
  venue,
  pair,
}) => {
  const counter = await pair("terminal", "Counter");
  const display = await pair("display", "Window screen");
  await open(page, display);
  await expect(page.getByRole("heading", { name: "What should this screen show?" })).toBeVisible();
  await shots(page, "display-chooser");

  await button(page, "Customer order display").click();
  await expect(page.getByRole("heading", { name: "Mirror which terminal?" })).toBeVisible();
  await button(page, "Back").click();
  await button(page, "Pickup board").click();
  await expect(page.getByText("This display is switched off.")).toBeVisible();
  expect(await display.stored("display_config")).toEqual({ kind: "pickup" });

  await venue.configure({ "displays.pickupBoard": { enabled: true, theme: "dark" } });
  await expect(half(page, "Preparing")).toBeVisible();
  await expect(page.locator("html")).toHaveClass(/dark/);

  await page.getByRole("button", { name: "Change what this screen shows" }).click();
  await button(page, "Customer order display").click();
  await button(page, "Counter").click();
  await expect
    .poll(() => display.stored("display_config"))
    .toEqual({ kind: "order", terminalId: counter.deviceId });
  await expect(page.getByText("This display is switched off.")).toBeVisible();
});

test("a paired display mirrors its terminal's order across the network, and the terminal steers its scroll", async ({
  page,
  venue,
  pair,
}) => {
  await venue.configure({ "displays.orderDisplay": { enabled: true } });
  const counter = await pair("terminal", "Counter");
  const display = await pair("display", "Guest screen");
  await display.store("display_config", { kind: "order", terminalId: counter.deviceId });
  await page.setViewportSize({ width: 1024, height: 600 });
  await open(page, display);
  await expect(page.getByText("Café Aurora")).toBeVisible();

  const many = Object.fromEntries(MANY.map((id) => [id, 1]));
  const order = await ringUp(counter, { items: many });
  await counter.invoke("set_display_focus", { orderId: order.id });
  const list = page.getByRole("list");
  await expect(list).toContainText("Sparkling water");
  await expect(page.getByRole("status", { name: "Total" })).toHaveText(
    `€${(order.totalMinor / 100).toFixed(2)}`,
  );
  await expect
    .poll(() => counter.invoke("list_display_showing"))
    .toEqual([{ deviceId: display.deviceId, orderId: order.id, viewportW: 1024, viewportH: 600 }]);

  // Lines that came last are in view; the cashier takes the guest back to the top.
  const scrollTop = () => list.evaluate((element) => element.scrollTop);
  await expect.poll(scrollTop).toBeGreaterThan(0);
  await counter.invoke("set_display_scroll", { top: 0 });
  await expect.poll(scrollTop).toBe(0);

  await counter.invoke("set_display_focus", { orderId: null });
  await expect(page.getByText("Café Aurora")).toBeVisible();
  await expect.poll(() => counter.invoke("list_display_showing")).toEqual([]);
});

test("the till's customer display follows the order being rung up, and the cashier sees what it shows", async ({
  page,
  browser,
  venue,
}) => {
  await venue.configure({
    "displays.orderDisplay": { enabled: true, orderTypes: ["take_away"], thanksText: "Obrigado!" },
  });
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await signIn(page, venue, "cashier");
  // A screen of its own, as the guest's is: of two pages in one window, the one behind is drawn only now and then,
  // and each click on the till, or the guest's list scrolling, waited seconds for it.
  const guest = await (await browser.newContext()).newPage();
  // The thank-you's few seconds are let pass on the guest's screen at once.
  await guest.clock.install();
  await open(guest, venue, "/?display=order");
  await expect(guest.getByText("Café Aurora")).toBeVisible();
  await tvShots(guest, "customer-display-idle");

  const till = new Till(page);
  await till.openTable("2", 2);
  await till.tap("Espresso");
  await expect(till.line("Espresso")).toBeVisible();
  // Dine-in is not among the kinds that this display shows.
  await expect(guest.getByText("Espresso")).toHaveCount(0);

  await till.openTakeAway();
  await till.tap("Espresso", "Croissant", "Croissant");
  await expect(guest.getByRole("status", { name: "Total" })).toHaveText("€6.20");
  await expect(guest.getByRole("list")).toContainText(/2\s×\s*Croissant/);
  await tvShots(guest, "customer-display");

  // A long order ends where the last line came; the cashier scrolls the guest back to the top.
  const [newest] = await venue.invoke<OrderListRow[]>("list_orders", { businessDate: null, openOnly: true });
  const orderId = newest?.id as string;
  for (const catalogItemId of MANY.slice(1, 13))
    await venue.submit("item.add", {
      orderId,
      brand: "house",
      catalogItemId,
      qty: 1,
      unitPriceMinor: priceOf(catalogItemId),
    });
  const guestList = guest.getByRole("list");
  await expect(guestList).toContainText("Orange juice");
  await expect.poll(() => guestList.evaluate((element) => element.scrollTop)).toBeGreaterThan(0);

  await page.getByRole("button", { name: "Shown on the customer display" }).click();
  const mirror = page.getByRole("dialog", { name: "What the customer sees" });
  await expect(mirror).toContainText("Croissant");
  await expect(mirror.getByRole("status", { name: "Total" })).toBeVisible();
  await shots(page, "customer-display-mirror");
  const mirrorList = mirror.getByRole("list");
  // It opens where the guest is: at the newest line.
  await expect.poll(() => mirrorList.evaluate((element) => element.scrollTop)).toBeGreaterThan(0);
  await mirrorList.evaluate((element) => element.scrollTo({ top: 0 }));
  await expect.poll(() => guestList.evaluate((element) => element.scrollTop)).toBe(0);
  await page.keyboard.press("Escape");

  const { totalMinor } = await venue.invoke<OrderView>("get_order", { orderId });
  await venue.submit("tender.apply", { orderId, method: "cash", amountMinor: totalMinor + 100 });
  await expect(guest.getByText("Obrigado!")).toBeVisible();
  await expect(guest.getByText("Change €1.00")).toBeVisible();
  await shots(guest, "customer-display-thanks");
  // The thank-you lasts a few seconds, then the screen waits for the next guest.
  await guest.clock.fastForward(THANKS_MS);
  await expect(guest.getByText("Obrigado!")).toHaveCount(0);
  await expect(guest.getByText("Café Aurora")).toBeVisible();

  // The cashier who goes back to the paid order thanks the guest again, for the same few seconds.
  await venue.invoke("set_display_focus", { orderId: null });
  await venue.invoke("set_display_focus", { orderId });
  await expect(guest.getByText("Obrigado!")).toBeVisible();
  await guest.clock.fastForward(THANKS_MS);
  await expect(guest.getByText("Obrigado!")).toHaveCount(0);
});

test("the Displays page stores only what differs from the defaults, and holds back what cannot be saved", async ({
  page,
  venue,
}) => {
  const stored = async (key: string) => JSON.parse((await venue.setting(key)) || "null");
  await venue.configure({ "stations.enabled": "false" });
  await signIn(page, venue, "owner", "/settings/displays");
  await page.getByRole("switch", { name: "Enabled" }).click();
  await page.getByRole("radio", { name: "Dark" }).click();
  await page.getByLabel("Thank-you text").fill("  Obrigado!  ");
  for (const kind of ["Dine-in", "Take-away", "Delivery"])
    await page.getByRole("checkbox", { name: kind }).click();
  await expect(page.getByText("Customer order display: pick at least one order kind")).toBeVisible();
  await page.getByRole("checkbox", { name: "Delivery" }).click();
  await page.getByRole("radio", { name: "Paying" }).click();
  await expect(page.getByText("Service · 10% of subtotal")).toBeVisible();
  await shots(page, "displays-order");
  await saveSettingsPage(page);
  expect(await stored("displays.orderDisplay")).toEqual({
    enabled: true,
    theme: "dark",
    thanksText: "Obrigado!",
    orderTypes: ["delivery"],
  });

  await page.getByRole("tab", { name: /^Pickup board/ }).click();
  await expect(page.getByText("Stations are switched off (Settings → Stations)")).toBeVisible();
  await page.getByRole("switch", { name: "Enabled" }).click();
  await page.getByLabel("Ready-number expiry (min)").fill("0");
  await expect(
    page.getByText("Pickup board: the ready-number expiry must be positive whole minutes"),
  ).toBeVisible();
  await page.getByLabel("Ready-number expiry (min)").fill("45");
  await shots(page, "displays-pickup");
  await saveSettingsPage(page);
  expect(await stored("displays.pickupBoard")).toEqual({ enabled: true, readyExpiryMinutes: 45 });
  await expect(page.getByRole("tab", { name: "Customer order display", exact: true })).toBeVisible();
});

test("a terminal's own customer display keeps following it while the master is gone", async ({
  page,
  venue,
  pair,
}) => {
  await venue.configure({ "displays.orderDisplay": { enabled: true } });
  const counter = await pair("terminal", "Counter");
  const first = await ringUp(counter, { items: { espresso: 1 } });
  const second = await ringUp(counter, { items: { croissant: 3 } });
  await open(page, counter, "/?display=order");
  await counter.invoke("set_display_focus", { orderId: first.id });
  await expect(page.getByRole("list")).toContainText("Espresso");

  await venue.stop();
  await expect(page.getByRole("alert")).toContainText("The master cannot be reached");
  await counter.invoke("set_display_focus", { orderId: second.id });
  await expect(page.getByRole("list")).toContainText("Croissant");
  await expect(page.getByRole("status", { name: "Total" })).toHaveText("€6.60");
  await shots(page, "customer-display-master-gone");

  await venue.start();
  await expect(page.getByRole("alert")).toHaveCount(0, { timeout: 25_000 });
  await expect(page.getByRole("list")).toContainText("Croissant");
});

test("a terminal sends an order, the kitchen device bumps it, and the pickup board calls its number, through the master's absence", async ({
  page,
  context,
  venue,
  pair,
}) => {
  await venue.configure({ "displays.pickupBoard": { enabled: true } });
  const [terminal, kitchen, board] = [
    await pair("terminal"),
    await pair("kds", "Pass"),
    await pair("display", "Pickup"),
  ];
  await board.store("display_config", { kind: "pickup" });
  const kitchenPage = await context.newPage();
  await Promise.all([open(page, board), open(kitchenPage, kitchen)]);

  const { orderNumber } = await sendTakeAway(terminal, venue);
  const number = String(orderNumber);
  const cardIn = (lane: string) =>
    kitchenPage
      .getByRole("region", { name: lane, exact: true })
      .getByRole("article")
      .filter({ hasText: `#${number}` });
  await expect(half(page, "Preparing")).toContainText(number);

  await cardIn("New").getByRole("button", { name: "Start", exact: true }).last().click();
  await cardIn("In progress").getByRole("button", { name: "Ready", exact: true }).last().click();
  await expect(cardIn("Ready")).toBeVisible();
  await expect(half(page, "Ready for pickup")).toContainText(number);

  await venue.stop();
  await expect(kitchenPage.getByText("Connection to the master lost")).toBeVisible({ timeout: 30_000 });
  await expect(page.getByRole("alert")).toContainText("The master cannot be reached");
  await expect(half(page, "Ready for pickup")).toContainText(number);

  await venue.start();
  await expect(kitchenPage.getByText("Connection to the master lost")).toHaveCount(0, { timeout: 30_000 });
  await expect(page.getByRole("alert")).toHaveCount(0, { timeout: 30_000 });
  await cardIn("Ready").getByRole("button", { name: "Handed over" }).click();
  await expect(cardIn("Ready")).toHaveCount(0);
  await expect(half(page, "Ready for pickup")).not.toContainText(number);
});
