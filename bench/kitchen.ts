// How the kitchen's board keeps up with 100 open tickets beside 400 platform orders already handled:
// npm run bench:kitchen. Taps are timed from the input event to the end of the first frame that shows their
// result; the board's read is timed at the native side's door.

import type { Page } from "@playwright/test";
import type { KdsTicketView } from "@/native/bindings.gen";
import type { DemoVenue } from "../tests/e2e/support/demo-venue.ts";
import { runAtVenue, stopwatch, summary } from "./screen.ts";

const OPEN_TICKETS = 100;
const HANDLED_PLATFORM_ORDERS = 400;
const TAPS = 30;
const READS = 30;
const DISHES = [
  ["espresso", 180],
  ["latte", 360],
  ["croissant", 220],
] as const;

async function openTickets(venue: DemoVenue) {
  for (let number = 0; number < OPEN_TICKETS; number++) {
    const opened = await venue.submit("order.open", {
      orderType: "dine_in",
      channel: "dine_in",
      brand: "house",
      tabName: `Guest ${String(number).padStart(3, "0")}`,
    });
    const orderId = opened.events[0]?.orderId as string;
    for (const [catalogItemId, unitPriceMinor] of DISHES)
      await venue.submit("item.add", { orderId, brand: "house", catalogItemId, qty: 1, unitPriceMinor });
    await venue.submit("order.send", { orderId });
  }
}

async function handledPlatformOrders(venue: DemoVenue) {
  for (let number = 0; number < HANDLED_PLATFORM_ORDERS; number++) {
    const externalOrderId = `past-${number}`;
    await venue.submit("external_order.receive", {
      externalOrderId,
      platform: "wolt",
      displayCode: `P${number}`,
      brand: "house",
      orderType: "delivery",
      channel: "delivery",
      isPreOrder: false,
      paymentType: "prepaid",
      items: [{ externalId: "1", name: "Espresso", qty: 1, unitPriceMinor: 220, modifiers: [] }],
      totalMinor: 220,
    });
    await venue.submit("external_order.reject", { externalOrderId, reason: "too busy" });
  }
}

async function boardReads(venue: DemoVenue): Promise<number[]> {
  const samples: number[] = [];
  for (let read = 0; read < READS; read++) {
    const start = performance.now();
    const tickets = await venue.invoke<KdsTicketView[]>("get_kds_tickets", {
      station: null,
      includeServed: false,
    });
    samples.push(performance.now() - start);
    if (tickets.length < OPEN_TICKETS) throw new Error(`the board holds ${tickets.length} tickets`);
  }
  return samples;
}

/** The same bump sent straight to the native side, for what the screen adds to it. */
async function nativeBumps(venue: DemoVenue): Promise<number[]> {
  const tickets = await venue.invoke<KdsTicketView[]>("get_kds_tickets", {
    station: null,
    includeServed: false,
  });
  const samples: number[] = [];
  for (const ticket of tickets.slice(-TAPS)) {
    const start = performance.now();
    await venue.submit("ticket.bump", { ticketId: ticket.id, to: "in_progress" }, "kds");
    samples.push(performance.now() - start);
  }
  return samples;
}

async function measure(page: Page) {
  const invoked = new Map<string, number>();
  page.on("request", (request) => {
    const command = new URL(request.url()).pathname.match(/^\/invoke\/(.+)$/)?.[1];
    if (!command) return;
    const handled =
      command === "list_external_orders" && request.postData()?.includes('"includeHandled":true');
    const name = handled ? "list_external_orders (handled too)" : command;
    invoked.set(name, (invoked.get(name) ?? 0) + 1);
  });
  await page.evaluate(() => {
    Object.assign(window, { longFrames: 0 });
    new PerformanceObserver((list) => {
      const frames = list.getEntries().filter((entry) => entry.duration > 50).length;
      Object.assign(window, {
        longFrames: (window as unknown as { longFrames: number }).longFrames + frames,
      });
    }).observe({ type: "longtask", buffered: false });
  });

  const taps: number[] = [];
  for (let tap = 0; tap < TAPS; tap++) {
    const tab = `Guest ${String(tap).padStart(3, "0")}`;
    const card = page
      .getByRole("region", { name: "New", exact: true })
      .getByRole("article")
      .filter({ hasText: tab });
    const moved = await stopwatch(page, "click", 'section[aria-label="In progress"] article', tab);
    await card.getByRole("button", { name: "Start all" }).click();
    taps.push(await moved());
  }
  const longFrames = await page.evaluate(() => (window as unknown as { longFrames: number }).longFrames);
  return { taps, longFrames, invoked };
}

let reads: number[] = [];
await runAtVenue(
  async (venue) => {
    await handledPlatformOrders(venue);
    await openTickets(venue);
    reads = await boardReads(venue);
  },
  "owner",
  "/?kds=1",
  async (page, venue) => {
    await page.getByRole("region", { name: "New", exact: true }).getByRole("article").first().waitFor();
    const { taps, longFrames, invoked } = await measure(page);
    const bumps = await nativeBumps(venue);
    console.table({
      [`board read, ${OPEN_TICKETS} tickets`]: summary(reads),
      "bump at the native side": summary(bumps),
      "tap Start all to card in In progress": summary(taps),
    });
    console.log(`tasks over 50 ms during ${TAPS} bumps: ${longFrames}`);
    console.log("what the board read:", Object.fromEntries(invoked));
    if (invoked.has("list_external_orders (handled too)"))
      throw new Error("the board read every past platform order");
  },
);
