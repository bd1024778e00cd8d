import type { Page } from "@playwright/test";
import type { ExternalOrderView, KdsTicketView } from "@/native/bindings.gen";
import { type DemoVenue, expect, open, type PairedDevice, shots, signIn, test } from "./support/index.ts";
import { receiveDelivery } from "./support/intake.ts";
import { sendTab } from "./support/sales.ts";

const KITCHEN = "kds";

async function ticketsOf(device: DemoVenue, orderId: string): Promise<KdsTicketView[]> {
  const tickets = await device.invoke<KdsTicketView[]>("get_kds_tickets", {
    station: null,
    includeServed: false,
  });
  return tickets.filter((ticket) => ticket.orderId === orderId);
}

/** The new-order chime: four notes, each a tone and its partial. */
const CHIME_TONES = 8;

function countTones(page: Page) {
  return page.addInitScript(() => {
    const create = AudioContext.prototype.createOscillator;
    Object.assign(window, { tones: 0 });
    AudioContext.prototype.createOscillator = function (this: AudioContext) {
      Object.assign(window, { tones: (window as unknown as { tones: number }).tones + 1 });
      return create.call(this);
    };
  });
}

const tonesPlayed = (page: Page) => page.evaluate(() => (window as unknown as { tones: number }).tones);

const lane = (page: Page, name: string) => page.getByRole("region", { name, exact: true });
const card = (page: Page, laneName: string, place: string) =>
  lane(page, laneName).getByRole("article").filter({ hasText: place });

test("a terminal sends an order, and the kitchen device shows it, bumps it and keeps going without the master", async ({
  page,
  venue,
  pair,
}) => {
  const terminal: PairedDevice = await pair("terminal");
  const kitchen = await pair("kds", "Pass");
  const orderId = await sendTab(terminal, "Ana", [
    ["espresso", 180, 2],
    ["latte", 360],
  ]);
  await open(page, kitchen);

  const arrived = card(page, "New", "Ana");
  await expect(arrived).toContainText("2×");
  await expect(arrived).toContainText("Espresso");
  await expect(arrived).toContainText("Latte");
  await expect(page.getByText("1 open ticket")).toBeVisible();
  await shots(page, "kitchen-board");

  // One dish goes ahead of the other: the ticket shows as two cards, and each moves on its own.
  await arrived
    .getByRole("listitem")
    .filter({ hasText: "Espresso" })
    .getByRole("button", { name: "Start" })
    .click();
  await expect(card(page, "In progress", "Ana")).toContainText("Espresso");
  await expect(card(page, "New", "Ana")).not.toContainText("Espresso");
  await card(page, "New", "Ana").getByRole("button", { name: "Start", exact: true }).last().click();
  await expect(card(page, "New", "Ana")).toHaveCount(0);
  await card(page, "In progress", "Ana").getByRole("button", { name: "Ready all" }).click();
  await expect(card(page, "Ready", "Ana")).toBeVisible();
  const [ready] = await ticketsOf(venue, orderId);
  expect(ready?.items.map((dish) => dish.kitchenState)).toEqual(["ready", "ready"]);

  // The master goes away: the kitchen says so, and still shows what it knows.
  await venue.stop();
  await expect(page.getByText("Connection to the master lost")).toBeVisible({ timeout: 30_000 });
  await expect(card(page, "Ready", "Ana")).toBeVisible();
  await shots(page, "kitchen-board-master-gone");
  await page.getByRole("button", { name: "Connection…" }).click();
  await expect(page.getByRole("dialog")).toContainText("Connection lost");
  await page.keyboard.press("Escape");

  await venue.start();
  await expect(page.getByText("Connection to the master lost")).toHaveCount(0, { timeout: 30_000 });
  await card(page, "Ready", "Ana").getByRole("button", { name: "Served all" }).click();
  await expect(card(page, "Ready", "Ana")).toHaveCount(0);
  expect(await ticketsOf(venue, orderId)).toEqual([]);
});

test("a kitchen window of the master undoes a bump, calls the front and clears a cancelled ticket for good", async ({
  page,
  venue,
}) => {
  const kept = await sendTab(venue, "Ben", [["latte", 360]]);
  const voided = await sendTab(venue, "Cleo", [["espresso", 180]]);
  await page.clock.install();
  await signIn(page, venue, "owner", "/?kds=1");

  const ben = card(page, "New", "Ben");
  await ben.getByRole("button", { name: "Start" }).click();
  await card(page, "In progress", "Ben").getByRole("button", { name: "Undo" }).last().click();
  await expect(card(page, "New", "Ben")).toBeVisible();

  await card(page, "New", "Ben").getByRole("button", { name: "Call the front" }).click();
  await page.getByRole("menuitem", { name: "This will be late" }).click();
  await expect(card(page, "New", "Ben")).toContainText("This will be late");
  const [flagged] = await ticketsOf(venue, kept);
  expect(flagged?.flags.map((flag) => flag.reason)).toEqual(["delay"]);

  const [line] = (await venue.invoke<{ items: { id: string }[] }>("get_order", { orderId: voided })).items;
  await venue.submit("item.void", { orderItemId: line?.id ?? "", reason: "guest left", made: false });
  const cancelled = page.getByRole("region", { name: "Cancelled — stop work on these" });
  await expect(cancelled).toContainText("Cleo");
  await shots(page, "kitchen-board-cancelled");
  await cancelled.getByRole("button", { name: "Seen" }).click();
  await expect(cancelled).toHaveCount(0);

  // A whole order voided takes its tickets off the board; those still being made are called off aloud.
  const gone = await sendTab(venue, "Finn", [["latte", 360]]);
  await expect(card(page, "New", "Finn")).toBeVisible();
  await venue.submit("order.void", { orderId: gone, reason: "walked out", made: false });
  await expect(cancelled).toContainText("Finn");
  await expect(card(page, "New", "Finn")).toHaveCount(0);
  await cancelled.getByRole("button", { name: "Seen" }).click();
  await expect(cancelled).toHaveCount(0);
  await page.reload();
  await expect(card(page, "New", "Ben")).toBeVisible();
  await expect(page.getByRole("region", { name: "Cancelled — stop work on these" })).toHaveCount(0);

  // Undo is offered while the undo window lasts, for the dish and for the card, and goes when it ends.
  await venue.configure({ "stations.bumpGraceSeconds": "2" });
  await venue.submit("ticket.bump", { ticketId: flagged?.id ?? "", to: "in_progress" }, KITCHEN);
  const cooking = card(page, "In progress", "Ben");
  const undo = cooking.getByRole("button", { name: "Undo" });
  await expect(undo).toHaveCount(2);
  await expect(undo).toHaveCount(0, { timeout: 4_000 });
  await expect(cooking).toBeVisible();

  // Where the page's clock stands behind the master's, the master still says no, and the card says so.
  await venue.submit("ticket.bump", { ticketId: flagged?.id ?? "", to: "ready" }, KITCHEN);
  const ready = card(page, "Ready", "Ben");
  await expect(ready.getByRole("button", { name: "Undo" })).toHaveCount(2);
  await page.clock.pauseAt(Date.now() + 100);
  await page.waitForTimeout(2_500);
  await ready.getByRole("button", { name: "Undo" }).last().click();
  await expect(ready.getByRole("alert")).toHaveText("Too late to undo — the time for it has passed.");
  await expect(page.getByText("grace window of 2s has passed")).toHaveCount(0);
  await shots(page, "kitchen-board-undo-too-late");
  await page.clock.resume();
  await expect(ready.getByRole("button", { name: "Undo" })).toHaveCount(0);
  await expect(ready).toBeVisible();
});

test("where the venue lets the kitchen decide, the expo screen takes a platform order and waits for the platform", async ({
  page,
  venue,
}) => {
  await venue.configure({
    "stations.intakeDecisionPoint": "expo",
    "intake.acceptWindowByPlatform": { wolt: 5 },
  });
  const externalOrderId = "wolt-1";
  await receiveDelivery(venue, {
    externalOrderId,
    displayCode: "W42",
    paymentType: "cash_on_delivery",
    customerName: "Nino",
    customerNote: "No cutlery",
    items: [
      {
        externalId: "1",
        catalogItemId: "espresso",
        name: "Short black",
        qty: 2,
        unitPriceMinor: 220,
        modifiers: [],
      },
    ],
    totalMinor: 440,
  });
  await signIn(page, venue, "owner", "/?kds=1");

  const incoming = page.getByRole("region", { name: "Incoming — accept before the deadline" });
  await expect(incoming).toContainText("#W42");
  await expect(incoming).toContainText("2× Short black");
  await expect(incoming).toContainText(/\d:\d\d left · venue's window/);
  await incoming.getByRole("button", { name: "Review order" }).click();
  const review = page.getByRole("dialog");
  await expect(review).toContainText("A courier will collect · Collect cash at handover");
  await expect(review).toContainText("Wolt states no deadline — this counts the venue's 5-minute window.");
  await expect(review).toContainText("Matched to Espresso on the catalog");
  await shots(page, "kitchen-board-incoming");
  await review.getByRole("button", { name: "Accept · 15 min" }).click();
  await expect(review).toContainText("Waiting for platform confirmation…");
  await expect(review.getByRole("button", { name: "Reject…" })).toBeDisabled();

  const [row] = await venue.invoke<ExternalOrderView[]>("list_external_orders", { includeHandled: false });
  expect(row?.decisionRequest).toMatchObject({
    action: "accept",
    decisionPoint: "expo",
    prepTimeMinutes: 15,
    requestedBy: "kds",
  });

  // The master's intake hears back from the platform: the order reaches the board, promised for a time.
  await venue.submit("external_order.accept", { externalOrderId, prepTimeMinutes: 15 });
  await expect(incoming).toHaveCount(0);
  const delivery = card(page, "New", "Nino");
  await expect(delivery).toContainText("Wolt");
  await expect(delivery).toContainText("Delivery");
  await expect(delivery).toContainText(/Ready by .+ · 15 min left/);
  await expect(delivery).toContainText("Matched to Espresso on the catalog");
  await expect(delivery).toContainText("No cutlery");
  await shots(page, "kitchen-board-platform");
});

test("a kitchen device shows a platform order's customer by name, and never how to reach them", async ({
  page,
  venue,
  pair,
}) => {
  const kitchen = await pair("kds", "Pass");
  const externalOrderId = "wolt-9";
  await receiveDelivery(venue, {
    externalOrderId,
    displayCode: "W9",
    paymentType: "prepaid",
    customerName: "Nino",
    customerPhone: "+995 599 123 456",
    customerNote: "No cutlery",
    deliveredBy: "venue",
    deliveryAddress: { formatted: "12 Rustaveli Avenue", instructions: "Ring twice" },
    items: [
      {
        externalId: "1",
        catalogItemId: "espresso",
        name: "Short black",
        qty: 2,
        unitPriceMinor: 220,
        modifiers: [],
      },
    ],
    totalMinor: 440,
  });
  await venue.submit("external_order.accept", { externalOrderId, prepTimeMinutes: 15 });
  await open(page, kitchen);

  const delivery = card(page, "New", "Nino");
  await expect(delivery).toContainText("No cutlery");
  await delivery.getByRole("button", { name: "Order details" }).click();
  const details = page.getByRole("dialog").filter({ hasText: "Fulfillment" });
  await expect(details).toContainText("#W9");
  await expect(details).toContainText("Nino");
  for (const contact of ["599 123 456", "Rustaveli", "Ring twice"])
    await expect(details).not.toContainText(contact);
  await shots(page, "kitchen-board-platform-details");

  const [held] = await kitchen.invoke<ExternalOrderView[]>("list_external_orders", { includeHandled: true });
  expect(held).toMatchObject({ customerName: "Nino", customerNote: "No cutlery", customerPhone: null });
  expect(held?.deliveryAddress ?? null).toBeNull();
});

test("a pre-order waits in the Scheduled lane, whose start the kitchen can bring forward", async ({
  page,
  venue,
}) => {
  const externalOrderId = "glovo-7";
  const wanted = new Date(Date.now() + 3 * 3_600_000).toISOString();
  await venue.submit("external_order.receive", {
    externalOrderId,
    platform: "glovo",
    displayCode: "G7",
    brand: "house",
    orderType: "take_away",
    channel: "takeaway",
    isPreOrder: true,
    scheduledFor: wanted,
    paymentType: "prepaid",
    customerName: "Lasha",
    items: [
      { externalId: "1", catalogItemId: "latte", name: "Latte", qty: 1, unitPriceMinor: 360, modifiers: [] },
    ],
    totalMinor: 360,
  });
  await venue.submit("external_order.accept", { externalOrderId });
  await countTones(page);
  await signIn(page, venue, "owner", "/?kds=1");

  const bar = page.getByRole("button", { name: /^Scheduled · 1 · Pre-order · wanted / });
  await expect(bar).toBeVisible();
  await expect(lane(page, "New")).not.toContainText("Lasha");
  await bar.click();
  const preorder = card(page, "Scheduled", "Lasha");
  await expect(preorder).toContainText("0m");
  await expect(preorder).toContainText(/Starts \d/);
  await shots(page, "kitchen-board-scheduled");
  await preorder.getByRole("button", { name: "Start lead: 15 min before" }).click();
  await page.getByRole("menuitemradio", { name: "180 min before" }).click();

  // Wanted in three hours and started three hours before: it is due now, and the kitchen hears of it.
  await expect(card(page, "New", "Lasha")).toBeVisible();
  await expect.poll(() => tonesPlayed(page)).toBe(CHIME_TONES);
  await expect(bar).toHaveCount(0);
  const row = await venue.invoke<ExternalOrderView>("get_external_order", { externalOrderId });
  expect(row.prepLeadMinutes).toBe(180);
});

test("a till opens the kitchen screen while stations have screens, and the screen shows one station or all", async ({
  page,
  venue,
}) => {
  await venue.configure({
    stations: [
      { id: "kitchen", name: "Hot kitchen" },
      { id: "bar", name: " " },
    ],
  });
  await sendTab(venue, "Dora", [["latte", 360]]);
  await signIn(page, venue, "owner", "/");
  const opened = page.waitForEvent("popup");
  await page.getByRole("button", { name: "Kitchen screen" }).click();
  const kitchen = await opened;
  await kitchen.locator("#boot-splash").waitFor({ state: "detached" });
  expect(new URL(kitchen.url()).search).toBe("?kds=1");

  await expect(card(kitchen, "New", "Dora")).toContainText("[Hot kitchen]");
  await kitchen.getByRole("button", { name: "bar", exact: true }).click();
  await expect(kitchen.getByRole("heading", { level: 1 })).toHaveText("bar");
  await expect(kitchen.getByText("0 open tickets")).toBeVisible();
  await kitchen.getByRole("button", { name: "Hot kitchen" }).click();
  const dora = card(kitchen, "New", "Dora");
  await expect(dora).not.toContainText("[Hot kitchen]");
  await dora.getByRole("button", { name: "Call the front" }).click();
  await kitchen.getByRole("menuitem", { name: "Come to the Hot kitchen" }).click();
  await expect(dora).toContainText("Come to the Hot kitchen");
  await dora.getByRole("button", { name: "Withdraw" }).click();
  await expect(dora).not.toContainText("Come to the");
  await lane(kitchen, "New").getByRole("button", { name: "Full screen" }).click();
  await expect(lane(kitchen, "Ready")).toHaveCount(0);
  await kitchen.keyboard.press("Escape");
  await expect(lane(kitchen, "Ready")).toBeVisible();
  await kitchen.getByRole("button", { name: "Screen settings" }).click();
  await kitchen.getByRole("radio", { name: "Roomy — for a screen across the room" }).click();
  await kitchen.getByRole("radio", { name: "Stacked" }).click();
  await kitchen.keyboard.press("Escape");
  await shots(kitchen, "kitchen-board-roomy");

  await venue.configure({ stations: [{ id: "kitchen", output: "printer", printerId: "p1" }] });
  await expect(kitchen.getByText("Station screens are switched off here.", { exact: false })).toBeVisible();
  await expect(page.getByRole("button", { name: "Kitchen screen" })).toHaveCount(0);
});

test("a weighed dish is weighed again from its card, and its order is looked at whole", async ({
  page,
  venue,
}) => {
  const orderId = await sendTab(venue, "Eli", [["coffee-beans", 3200, 1, 250]]);
  await signIn(page, venue, "owner", "/?kds=1");

  const eli = card(page, "New", "Eli");
  await eli.getByRole("button", { name: "Weight: 0.25 kg" }).click();
  const prompt = page.getByRole("dialog", { name: "Enter the weight of Coffee beans" });
  await page.keyboard.press("Delete");
  await page.keyboard.type("0.3");
  await prompt.getByRole("button", { name: "Set 0.3 kg" }).click();
  await expect(eli.getByRole("button", { name: "Weight: 0.3 kg" })).toBeVisible();
  const [ticket] = await ticketsOf(venue, orderId);
  expect(ticket?.items[0]?.qtyMilli).toBe(300);

  await eli.getByRole("button", { name: "Order details" }).click();
  const details = page.getByRole("dialog", { name: /Eli/ });
  await expect(details).toContainText("0.3 kg");
  await expect(details).toContainText("Coffee beans");
  await expect(details).toContainText("Total");
  await shots(page, "kitchen-board-details");
});

test("a card turns amber at eight minutes and red at fifteen", async ({ page, venue }) => {
  await sendTab(venue, "Gus", [["latte", 360]]);
  await page.clock.install();
  await signIn(page, venue, "owner", "/?kds=1");
  const gus = card(page, "New", "Gus");
  await expect(gus).toHaveAttribute("data-age", "ok");
  await page.clock.fastForward("08:00");
  await expect(gus).toHaveAttribute("data-age", "warn");
  await expect(gus).toContainText("8m");
  await page.clock.fastForward("07:00");
  await expect(gus).toHaveAttribute("data-age", "danger");
  await expect(gus).toContainText("15m");
  await shots(page, "kitchen-board-late");
});

/** A German kitchen's evening: platform dishes with their extras and notes, and the café's own with theirs. */
async function germanEvening(venue: DemoVenue, tickets: number, cooking = 3, ready = 3) {
  await venue.configure({ locale: { uiLanguage: "de" }, "stations.bumpGraceSeconds": "120" });
  const dishes = [
    { name: "Wiener Schnitzel", modifiers: ["Preiselbeeren", "Kartoffelsalat"], note: "Ohne Zitrone" },
    { name: "Cappuccino", modifiers: ["Hafermilch"] },
    { name: "Käsespätzle mit Röstzwiebeln", modifiers: [], note: "Allergie: Senf" },
    { name: "Rinderroulade", modifiers: ["Rotkohl", "Kartoffelklöße"] },
  ];
  for (let number = 0; number < tickets; number++) {
    const externalOrderId = `wolt-${number}`;
    const [first, second] = [dishes[number % 4], dishes[(number + 1) % 4]];
    await receiveDelivery(venue, {
      externalOrderId,
      displayCode: `D${number}`,
      paymentType: "prepaid",
      customerName: `Gast ${number}`,
      items: [first, second].map((dish, line) => ({
        externalId: String(line),
        name: dish?.name ?? "",
        qty: line + 1,
        unitPriceMinor: 1200,
        modifiers: (dish?.modifiers ?? []).map((name) => ({ name, priceDeltaMinor: 0 })),
        note: dish?.note,
      })),
      totalMinor: 3600,
    });
    await venue.submit("external_order.accept", { externalOrderId });
  }
  const all = await venue.invoke<KdsTicketView[]>("get_kds_tickets", { station: null, includeServed: false });
  // The last tickets are furthest on: some cooking, a few on the pass, each with a dish of its own moved.
  for (const [index, ticket] of all.slice(tickets - cooking - ready).entries()) {
    const to = index < cooking ? "in_progress" : "ready";
    await venue.submit("ticket.bump", { ticketId: ticket.id, to }, KITCHEN);
  }
}

/**
 * What the cook cannot read on the board's dishes: a word broken across lines, cut off by its card, or printed
 * under another word or a button of its row.
 */
function unreadWords(): string[] {
  const faults: string[] = [];
  // A glyph's box is taller than its line, so the lines of a paragraph touch: only their middles count.
  const overlap = (a: DOMRect, b: DOMRect) => {
    const [aIn, bIn] = [a.height / 4, b.height / 4];
    return (
      a.left < b.right - 1 &&
      b.left < a.right - 1 &&
      a.top + aIn < b.bottom - bIn &&
      b.top + bIn < a.bottom - aIn
    );
  };
  for (const row of document.querySelectorAll<HTMLElement>("section[aria-label] article li")) {
    const card = row.closest("article")?.getAttribute("aria-label") ?? "";
    const words: { word: string; rects: DOMRect[]; node: Node }[] = [];
    const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (const match of (node.textContent ?? "").matchAll(/\S+/g)) {
        const range = document.createRange();
        range.setStart(node, match.index);
        range.setEnd(node, match.index + match[0].length);
        words.push({ word: match[0], rects: [...range.getClientRects()], node });
      }
    }
    const buttons = [...row.querySelectorAll("button")];
    for (const [index, { word, rects, node }] of words.entries()) {
      const [rect] = rects;
      if (!rect || rects.length > 1) {
        faults.push(`${card}: "${word}" is broken`);
        continue;
      }
      for (let box = node.parentElement; box && box !== document.body; box = box.parentElement) {
        const { overflowX } = getComputedStyle(box);
        const edge = box.getBoundingClientRect();
        if (
          (overflowX !== "visible" || box.tagName === "ARTICLE") &&
          (rect.left < edge.left - 0.5 || rect.right > edge.right + 0.5)
        )
          faults.push(`${card}: "${word}" is cut`);
      }
      if (rect.left < 0 || rect.right > innerWidth) faults.push(`${card}: "${word}" is off the screen`);
      for (const other of words.slice(index + 1))
        if (other.node !== node && other.rects.some((each) => overlap(rect, each)))
          faults.push(`${card}: "${word}" is under "${other.word}"`);
      for (const button of buttons)
        if (!button.contains(node) && overlap(rect, button.getBoundingClientRect()))
          faults.push(`${card}: "${word}" is under a button`);
    }
  }
  return [...new Set(faults)];
}

test("a cook reads every dish whole at the till's kitchen window and at 1366 by 768, in every card size", async ({
  page,
  venue,
}) => {
  await germanEvening(venue, 30, 3, 3);
  for (const size of [
    { width: 1280, height: 800 },
    { width: 1366, height: 768 },
  ]) {
    await page.setViewportSize(size);
    for (const density of ["roomy", "normal", "tight"] as const) {
      await venue.store("user_preferences", { pages: { kds: { ticketDensity: density } } });
      await signIn(page, venue, "owner", "/?kds=1");
      await expect(lane(page, "In Arbeit").getByRole("article")).toHaveCount(3);
      await expect(lane(page, "In Arbeit")).toContainText("In Zubereitung");
      await page.evaluate(() => document.fonts.ready.then(() => undefined));
      expect(await page.evaluate(unreadWords), `${size.width} × ${size.height}, ${density}`).toEqual([]);
    }
  }
  await shots(page, "kitchen-board-german-evening");
});

test("a busy lane shows its cards several abreast, and an empty lane keeps only its heading", async ({
  page,
  venue,
}) => {
  await germanEvening(venue, 24, 0, 0);
  const abreast = (name: string) =>
    lane(page, name)
      .getByRole("article")
      .evaluateAll((cards) => {
        const tops = cards.map((card) => card.getBoundingClientRect().top);
        return tops.filter((top) => Math.abs(top - (tops[0] ?? 0)) < 1).length;
      });
  const widthOf = async (name: string) => (await lane(page, name).boundingBox())?.width ?? 0;
  const headingOf = async (name: string) =>
    (await lane(page, name).locator("header").boundingBox())?.width ?? 0;
  for (const [density, least] of [
    ["roomy", 2],
    ["normal", 2],
    ["tight", 3],
  ] as const) {
    await venue.store("user_preferences", { pages: { kds: { ticketDensity: density } } });
    await signIn(page, venue, "owner", "/?kds=1");
    await expect(lane(page, "Neu").getByRole("article")).toHaveCount(24);
    expect(await abreast("Neu"), density).toBeGreaterThanOrEqual(least);
    for (const empty of ["In Arbeit", "Fertig"]) expect(await widthOf(empty)).toBe(await headingOf(empty));
  }

  // Work moves on: the lanes that now hold cards take their share, each at least one whole card wide.
  const [first, second] = await venue.invoke<KdsTicketView[]>("get_kds_tickets", {
    station: null,
    includeServed: false,
  });
  await venue.submit("ticket.bump", { ticketId: first?.id ?? "", to: "in_progress" }, KITCHEN);
  await venue.submit("ticket.bump", { ticketId: second?.id ?? "", to: "ready" }, KITCHEN);
  await expect(lane(page, "Fertig").getByRole("article")).toHaveCount(1);
  expect(await abreast("Neu")).toBeGreaterThanOrEqual(2);
  for (const busy of ["In Arbeit", "Fertig"]) expect(await widthOf(busy)).toBeGreaterThan(15 * 18);
  await shots(page, "kitchen-board-busy-lane");
});
