import type { KdsTicketView, TicketState } from "@/native/bindings.gen";
import { type DemoVenue, expect, shots, signIn, test } from "./support/index.ts";

const KITCHEN = "kds";
const TO_THE_PASS: TicketState[] = ["in_progress", "ready"];
const DISHES = [
  ["espresso", 180],
  ["latte", 360],
] as const;

/** Opens an order at a table in the name of `servedBy`, with two dishes, and sends it: answers its ticket. */
async function sentToKitchen(venue: DemoVenue, servedBy: string, tableId: string): Promise<KdsTicketView> {
  const opened = await venue.submit(
    "order.open",
    { orderType: "dine_in", channel: "dine_in", brand: "house", tableId },
    servedBy,
  );
  const orderId = opened.events[0]?.orderId as string;
  for (const [catalogItemId, unitPriceMinor] of DISHES)
    await venue.submit(
      "item.add",
      { orderId, brand: "house", catalogItemId, qty: 1, unitPriceMinor },
      servedBy,
    );
  await venue.submit("order.send", { orderId }, servedBy);
  const tickets = await venue.invoke<KdsTicketView[]>("get_kds_tickets", {
    station: null,
    includeServed: false,
  });
  return tickets.find((ticket) => ticket.orderId === orderId) as KdsTicketView;
}

test("a waiter hears of the dishes of their own orders that the kitchen puts on the pass, and of no one else's", async ({
  page,
  venue,
}) => {
  await venue.submit("register.open", { openingFloatMinor: 0 });
  const whole = await sentToKitchen(venue, venue.staff.waiter.id, "2");
  const partly = await sentToKitchen(venue, venue.staff.waiter.id, "4");
  const others = await sentToKitchen(venue, venue.staff.cashier.id, "3");
  await signIn(page, venue, "waiter", "/floor");

  for (const ticket of [others, whole])
    for (const to of TO_THE_PASS) await venue.submit("ticket.bump", { ticketId: ticket.id, to }, KITCHEN);
  await expect(page.getByText(`Order ${whole.orderNumber} · Table 2 — order ready to serve`)).toBeVisible();

  const espresso = partly.items[0] as KdsTicketView["items"][number];
  for (const to of TO_THE_PASS)
    await venue.submit(
      "ticket.bump_item",
      { ticketId: partly.id, orderItemId: espresso.orderItemId, to },
      KITCHEN,
    );
  await expect(page.getByText(`Espresso is ready — Order ${partly.orderNumber} · Table 4`)).toBeVisible();
  await expect(page.getByText(/Table 3/)).toHaveCount(0);
  await shots(page, "ready-alert");
});

test("a call from the kitchen holds the till until someone answers it, and the kitchen hears who is coming", async ({
  page,
  venue,
}) => {
  const first = await sentToKitchen(venue, venue.staff.waiter.id, "2");
  const second = await sentToKitchen(venue, venue.staff.cashier.id, "5");
  await page.addInitScript(() => {
    const create = AudioContext.prototype.createOscillator;
    Object.assign(window, { tones: 0 });
    AudioContext.prototype.createOscillator = function (this: AudioContext) {
      Object.assign(window, { tones: (window as unknown as { tones: number }).tones + 1 });
      return create.call(this);
    };
  });
  const tonesPlayed = () => page.evaluate(() => (window as unknown as { tones: number }).tones);
  await signIn(page, venue, "waiter", "/floor");
  const dialog = page.getByRole("dialog");

  const espresso = first.items[0] as KdsTicketView["items"][number];
  const about = { orderItemIds: [espresso.orderItemId] };
  await venue.submit("ticket.flag", { ticketId: first.id, reason: "come_here", ...about }, KITCHEN);
  await expect(dialog.getByRole("heading")).toHaveText("Kitchen needs you");
  await expect(dialog).toContainText("Come to the Kitchen");
  await expect(dialog).toContainText(`#${first.orderNumber} · Table 2`);
  await expect(dialog).toContainText("About: Espresso");
  await expect.poll(tonesPlayed).toBe(12);

  await venue.submit("ticket.flag", { ticketId: second.id, reason: "out_of_stock" }, KITCHEN);
  await expect(dialog.getByRole("heading")).toHaveText("2 calls from Kitchen");
  await expect(dialog).toContainText(`#${second.orderNumber} · Table 5 · Kitchen`);
  await page.keyboard.press("Escape");
  await shots(page, "kitchen-calls");

  await dialog.getByRole("button", { name: "On my way" }).first().click();
  await expect(page.getByText("The kitchen has been told you are coming")).toBeVisible();
  await expect(dialog.getByRole("heading")).toHaveText("Kitchen needs you");
  await expect(dialog).toContainText("We're out of it");
  await dialog.getByRole("button", { name: "On my way" }).click();
  await expect(dialog).toHaveCount(0);

  const tickets = await venue.invoke<KdsTicketView[]>("get_kds_tickets", {
    station: null,
    includeServed: false,
  });
  expect(tickets.flatMap((ticket) => ticket.flags)).toEqual([]);
});
