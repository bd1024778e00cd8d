import type { ExternalOrderView, KdsTicketView } from "@/native/bindings.gen";
import {
  acceptedOrder,
  newOrder,
  type OrderBridge,
  startOrderBridge,
  storeOrder,
} from "../support/order-bridge/index.ts";
import { closeOpenCheckWhenShown, type DemoVenue, expect, open, shots, signIn, test } from "./support";
import { connectIntake, MANUAL_ACCEPT } from "./support/intake.ts";
import { ringUp } from "./support/sales.ts";

let bridge: OrderBridge;

test.beforeEach(({ page }) => closeOpenCheckWhenShown(page));

/** The listing says it is open, as a trading platform does, so that no open check stands over the board. */
const trading = () => ({
  isOpen: true,
  isOnline: true,
  fetchedAt: new Date().toISOString(),
  openingTimes: [],
});

test.beforeEach(async () => {
  bridge = await startOrderBridge({
    venues: [{ venueId: "v1", venueName: "Aurora Harbour" }],
    listings: {
      v1: [
        {
          platform: "wolt",
          venueName: "Aurora Harbour",
          venueType: "restaurant",
          enabled: true,
          // The platform keeps the customer's fees, so the basket alone is paid to the venue.
          capabilities: { customerFeesAccrueTo: "platform" },
          venueCapabilities: {
            pace: { defaultPrepTime: true, busy: { maxDelayMinutes: 20, maxForMinutes: 45 } },
          },
          status: trading(),
        },
        {
          platform: "bolt",
          venueName: "Aurora Harbour",
          venueType: "restaurant",
          enabled: true,
          status: trading(),
        },
      ],
    },
  });
});
test.afterEach(() => bridge.stop());

/** The café takes platform orders through the stand-in, with this device enrolled. */
const connect = (venue: DemoVenue, autoAccept: object = MANUAL_ACCEPT) =>
  connectIntake(venue, bridge, { "intake.autoAccept": autoAccept });

const rowOf = async (venue: DemoVenue, id: string) =>
  venue.invoke<ExternalOrderView | null>("get_external_order", { externalOrderId: id });

const ticketsOf = async (venue: DemoVenue, localOrderId: string) =>
  (await venue.invoke<KdsTicketView[]>("get_kds_tickets", { station: null, includeServed: true })).filter(
    (ticket) => ticket.orderId === localOrderId,
  );

test("an order is accepted on the board, cooked, told ready when the kitchen is done, and settled when completed", async ({
  page,
  venue,
}) => {
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await connect(venue);
  await signIn(page, venue, "owner", "/delivery");
  await expect(page.getByRole("link", { name: /Online orders/ })).toBeVisible();
  // The listings are kept on the device and their kinds published to the venue.
  await expect
    .poll(async () => JSON.parse((await venue.setting("intake.listingTypes")) ?? "{}"))
    .toEqual({ v1: { wolt: "restaurant", bolt: "restaurant" } });
  expect(Object.keys((await venue.stored("intake_platform_venues")) as object)).toEqual(["v1"]);

  const order = bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "W42" }));
  const lane = page.getByRole("region", { name: "Needs an answer" });
  const card = lane.getByRole("article", { name: "Order #W42" });
  await expect(card).toContainText("Mia K.");
  await expect(card).toContainText("accept within");
  await shots(page, "online-orders-board");

  await card.getByRole("button", { name: "✓ Accept…" }).click();
  const dialog = page.getByRole("dialog", { name: "✓ Accept — ready in…" });
  await expect(dialog.getByRole("button", { name: "30 min" })).toHaveCount(0);
  await shots(page, "online-orders-accept");
  await dialog.getByRole("button", { name: "15 min", exact: true }).click();

  await expect
    .poll(() => bridge.requestsTo("POST /delivery/orders/:id/accept").map((r) => r.body))
    .toEqual([{ prepTimeMinutes: 15 }]);
  const cooking = page.getByRole("region", { name: "Accepted — with the kitchen" });
  await expect(cooking.getByRole("article", { name: "Order #W42" })).toContainText("Kitchen progress");
  await shots(page, "online-orders-cooking");

  const row = await rowOf(venue, order.id);
  const tickets = await ticketsOf(venue, row?.localOrderId ?? "");
  expect(tickets.length).toBeGreaterThan(0);
  for (const ticket of tickets)
    await venue.submit("ticket.bump", { ticketId: ticket.id, to: "ready" }, "kds");
  await expect
    .poll(() =>
      bridge.requestsTo("POST /delivery/orders/:id/status").map((r) => (r.body as { state: string }).state),
    )
    .toContain("ready");
  await expect(page.getByRole("region", { name: "Waiting for handover" })).toContainText("#W42");

  bridge.updateOrder(order.id, "picked_up");
  bridge.updateOrder(order.id, "completed");
  await expect
    .poll(
      async () =>
        (await venue.invoke<{ status: string } | null>("get_order", { orderId: row?.localOrderId }))?.status,
    )
    .toBe("closed");
  await page.getByRole("tab", { name: "History" }).click();
  await expect(page.getByRole("button", { name: /#W42/ })).toContainText("Completed");
  await shots(page, "online-orders-history");
  await page.getByRole("button", { name: /#W42/ }).click();
  await expect(page.getByRole("dialog")).toContainText("Completed");
  await expect(page.getByRole("dialog").getByRole("button", { name: /WhatsApp/ })).toBeVisible();
  await shots(page, "online-orders-details");
});

test("an order refused on a German board tells the platform the English it is sent, and the board says it in German", async ({
  page,
  venue,
}) => {
  await venue.configure({ locale: { uiLanguage: "de" } });
  await connect(venue);
  await signIn(page, venue, "owner", "/delivery");
  const order = bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "W43" }));
  const card = page.getByRole("article", { name: /#W43/ });
  await card.getByRole("button", { name: "✕ Ablehnen…" }).click();
  await page.getByRole("dialog").getByRole("button", { name: "Artikel nicht vorrätig" }).click();
  await expect
    .poll(() => bridge.requestsTo("POST /delivery/orders/:id/reject").map((r) => r.body))
    .toEqual([{ reason: "Item out of stock" }]);
  await expect.poll(async () => (await rowOf(venue, order.id))?.status).toBe("rejected");

  await page.getByRole("tab", { name: "Verlauf" }).click();
  await page.getByRole("button", { name: /#W43 .* Abgelehnt/ }).click();
  const details = page.getByRole("dialog", { name: /#W43/ });
  await expect(details.getByText("Vom Betrieb abgelehnt — Artikel nicht vorrätig")).toBeVisible();
  await expect(details.getByText(/Item out of stock/)).toHaveCount(0);
  await shots(page, "online-orders-rejected-de");
});

test("orders the platform accepted, during an outage or on its own, reach the kitchen, and a platform's cancel of an unaccepted order shows its banner", async ({
  page,
  venue,
}) => {
  const outage = bridge.addOrder(acceptedOrder({ venueId: "v1", displayCode: "OUT1" }));
  await connect(venue);
  await signIn(page, venue, "owner", "/delivery");
  await expect(page.getByRole("region", { name: "Accepted — with the kitchen" })).toContainText("#OUT1");
  await expect.poll(async () => (await rowOf(venue, outage.id))?.localOrderId).toBeTruthy();

  // The platform accepts one on its own: it reaches the kitchen as well.
  const own = bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "PA1" }));
  await expect(page.getByRole("region", { name: "Needs an answer" })).toContainText("#PA1");
  bridge.updateOrder(own.id, "accepted");
  await expect(page.getByRole("region", { name: "Accepted — with the kitchen" })).toContainText("#PA1");
  await expect.poll(async () => (await rowOf(venue, own.id))?.localOrderId).toBeTruthy();

  const late = bridge.placeOrder(newOrder({ venueId: "v1", platform: "bolt", displayCode: "B7" }));
  await expect(page.getByRole("region", { name: "Needs an answer" })).toContainText("#B7");
  bridge.updateOrder(late.id, "cancelled");
  const banner = page.getByRole("alert").filter({ hasText: "nobody accepted it" });
  await expect(banner).toContainText("cancelled order #B7");
  await expect(banner).toContainText("closes the store after that");
  await shots(page, "online-orders-cancel-banner");
  await banner.getByRole("button", { name: "Reopen the store" }).click();
  await expect(page.getByText("The store is open again.")).toBeVisible();
  expect(
    bridge.requestsTo("PUT /delivery/venues/:venueId/platforms/:platform/status").map((r) => r.body),
  ).toEqual([{ state: "open" }]);
  await expect(banner).toHaveCount(0);
});

test("a dialog open on a card stays open when the order moves to another lane", async ({ page, venue }) => {
  await connect(venue);
  await signIn(page, venue, "owner", "/delivery");
  const order = bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "MV1" }));
  const card = page.getByRole("article", { name: "Order #MV1" });
  await expect(page.getByRole("region", { name: "Needs an answer" })).toContainText("#MV1");
  await card.getByRole("button", { name: "Details" }).click();
  const details = page.getByRole("dialog", { name: /#MV1/ });
  await expect(details).toBeVisible();

  // The board behind the dialog is hidden from the accessibility tree while the dialog is open.
  bridge.updateOrder(order.id, "accepted");
  await expect(page.locator('section[aria-label="Accepted — with the kitchen"]')).toContainText("#MV1");
  await expect(details).toBeVisible();
});

test("busy mode lengthens the prep time of an order that accepts by itself", async ({ page, venue }) => {
  await connect(venue, { enabled: true, prepTimeMinutes: 15 });
  await signIn(page, venue, "owner", "/delivery");
  await page.getByRole("button", { name: "Kitchen busy…" }).click();
  const dialog = page.getByRole("dialog", { name: "Kitchen busy" });
  await expect(dialog).toContainText("next 45 minutes, on Wolt");
  await shots(page, "online-orders-busy");
  await expect(dialog.getByRole("button", { name: "+30 min" })).toHaveCount(0);
  // The listing takes busy mode for 45 minutes, as the lead says: no choice may promise an hour.
  await expect(dialog.getByRole("button", { name: /hour/ })).toHaveCount(0);
  await dialog.getByRole("button", { name: "+20 min", exact: true }).click();
  await expect(page.getByText(/Busy: \+20 min until/)).toBeVisible();
  expect(
    bridge.requestsTo("PUT /delivery/venues/:venueId/platforms/:platform/pace").map((r) => r.body),
  ).toEqual([{ busy: { delayMinutes: 20, forMinutes: 45 } }]);

  const order = bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "AUTO" }));
  await expect
    .poll(() => bridge.requestsTo("POST /delivery/orders/:id/accept").map((r) => r.body))
    .toEqual([{ prepTimeMinutes: 35 }]);
  await expect.poll(async () => (await rowOf(venue, order.id))?.status).toBe("accepted");
  const accepted = await rowOf(venue, order.id);
  expect(accepted?.prepTimeMinutes).toBe(35);
  expect((await ticketsOf(venue, accepted?.localOrderId ?? "")).length).toBeGreaterThan(0);

  await page.getByRole("button", { name: "End" }).click();
  await expect(page.getByText("Busy mode ended.")).toBeVisible();
});

test("a store order is packed by scanning, and the bridge is told what went into the bag", async ({
  page,
  venue,
}) => {
  bridge.listings.v1 = [
    { platform: "bolt", venueName: "Aurora Market", venueType: "store", enabled: true, status: trading() },
  ];
  await connect(venue, { enabled: true, prepTimeMinutes: 15 });
  await signIn(page, venue, "owner", "/delivery");
  const order = bridge.placeOrder(storeOrder({ venueId: "v1", displayCode: "S1" }));
  const card = page.getByRole("region", { name: "Accepted — being packed" }).getByRole("article", {
    name: "Order #S1",
  });
  await expect(card).toContainText("📦 Packed 0/3");
  await card.getByRole("button", { name: /Pack items/ }).click();
  const packing = page.getByRole("dialog", { name: /Packing #S1/ });
  await packing.getByRole("textbox", { name: "Barcode" }).fill("123");
  await packing.getByRole("textbox", { name: "Barcode" }).press("Enter");
  await expect(packing).toContainText("is too short for a barcode");
  await packing.getByRole("button", { name: "2× Milk 1 l" }).click();
  await packing.getByRole("button", { name: "2× Milk 1 l" }).click();
  await packing.getByRole("button", { name: "✕ Not available" }).click();
  await expect.poll(async () => (await rowOf(venue, order.id))?.picking?.unavailable).toEqual(["line-2"]);
  expect((await rowOf(venue, order.id))?.picking?.packed).toEqual([{ externalId: "line-1", count: 2 }]);
  await packing.getByRole("button", { name: "↔ Replace…" }).click();
  const picker = page.getByRole("dialog", { name: "Replace Gouda" });
  await picker.getByRole("searchbox").fill("double");
  await picker.getByRole("button", { name: /Double espresso/ }).click();
  await expect
    .poll(async () => (await rowOf(venue, order.id))?.picking?.replacements)
    .toMatchObject([{ forExternalId: "line-2", name: "Double espresso", qty: 1, unitPriceMinor: 260 }]);
  await shots(page, "online-orders-packing");
  await packing.getByRole("button", { name: "✓ Packed, 1 not available, 1 replaced — Mark ready" }).click();
  await expect
    .poll(() =>
      bridge
        .requestsTo("POST /delivery/orders/:id/status")
        .map((request) => request.body as { state: string; picked?: unknown })
        .find((body) => body.state === "ready"),
    )
    .toMatchObject({ state: "ready", picked: expect.anything() });
});

test("a station accepts at the kitchen with the listing's prep time, waits for the platform, and opens the order's details", async ({
  page,
  venue,
}) => {
  await connect(venue, {
    enabled: false,
    prepTimeMinutes: 15,
    listings: { "v1::wolt": { enabled: false, prepTimeMinutes: 25 } },
  });
  await venue.configure({ "stations.intakeDecisionPoint": "expo" });
  // The master's main window runs the intake; the kitchen screen is a window beside it.
  await signIn(page, venue, "owner", "/delivery");
  const kitchen = await page.context().newPage();
  await signIn(kitchen, venue, "owner", "/?kds=1");

  // The platform takes its time, so the kitchen sees the decision on its way.
  bridge.answerNext("POST /delivery/orders/:id/accept", { delayMs: 2_000 });
  bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "K9" }));
  const incoming = kitchen.getByRole("region", { name: "Incoming — accept before the deadline" });
  await incoming.getByRole("button", { name: "Review order" }).click();
  const review = kitchen.getByRole("dialog");
  await review.getByRole("button", { name: "Accept · 25 min" }).click();
  await expect(review).toContainText("Waiting for platform confirmation…");
  await expect(incoming).toHaveCount(0);
  // The master's engine takes the request from the event, so the bridge hears of it a moment later.
  await expect
    .poll(() => bridge.requestsTo("POST /delivery/orders/:id/accept").map((request) => request.body))
    .toEqual([{ prepTimeMinutes: 25 }]);

  const ticket = kitchen.getByRole("article").filter({ hasText: "Margherita" }).first();
  await ticket.getByRole("button", { name: "Order details" }).click();
  const details = kitchen.getByRole("dialog").filter({ hasText: "Fulfillment" });
  await expect(details).toContainText("#K9");
  await expect(details).toContainText("🛵 Courier delivery (platform courier)");
  await expect(details).toContainText("In preparation");
  await shots(kitchen, "online-orders-kitchen-details");
});

test("an accept the bridge never answers fails at its limit on the card, while the till sells on", async ({
  page,
  venue,
}) => {
  test.setTimeout(90_000);
  await connect(venue);
  await signIn(page, venue, "owner", "/delivery");
  bridge.answerNext("POST /delivery/orders/:id/accept", { hang: true });
  bridge.placeOrder(newOrder({ venueId: "v1", platform: "glovo", displayCode: "G5" }));
  const card = page.getByRole("article", { name: "Order #G5" });
  await card.getByRole("button", { name: "✓ Accept", exact: true }).click();
  await expect(card).toContainText("⏳ Accepting…");

  // The till is not held up by the bridge: an order is taken and paid meanwhile.
  await venue.submit("register.open", { openingFloatMinor: 0 });
  const sale = await ringUp(venue, { items: { espresso: 2 }, paidBy: "cash" });
  expect(sale.status).toBe("closed");
  await page.getByRole("link", { name: "Orders", exact: true }).click();
  await expect(page.getByRole("heading", { name: "Orders", exact: true })).toBeVisible();
  await page.getByRole("link", { name: /Online orders/ }).click();

  await expect(card).toContainText("The ordering service did not answer within 20 seconds.", {
    timeout: 30_000,
  });
  await expect(card.getByRole("button", { name: "✓ Accept", exact: true })).toBeEnabled();
});

test("a new order is announced away from the board, and one the bridge no longer knows can be removed from it", async ({
  page,
  venue,
}) => {
  await connect(venue);
  await signIn(page, venue, "owner", "/orders");
  await expect
    .poll(() => bridge.requestsTo("GET /delivery/venues/:venueId/platforms").length)
    .toBeGreaterThan(0);
  bridge.placeOrder(newOrder({ venueId: "v1", platform: "glovo", displayCode: "N1" }));
  await expect(page.getByText("New Glovo order #N1")).toBeVisible();
  await expect(page.getByText("Waiting on Online orders.")).toBeVisible();

  await page.getByRole("link", { name: /Online orders/ }).click();
  bridge.placeOrder(newOrder({ venueId: "v1", platform: "glovo", displayCode: "N2" }));
  const card = page.getByRole("article", { name: "Order #N2" });
  await expect(card).toBeVisible();
  await expect(page.getByText("New Glovo order #N2")).toHaveCount(0);

  bridge.answerNext("POST /delivery/orders/:id/accept", {
    status: 404,
    body: { error: "order not found", code: "not_found" },
  });
  await card.getByRole("button", { name: "✓ Accept", exact: true }).click();
  await expect(card).toContainText("The service does not know this order");
  await card.getByRole("button", { name: "Remove from the board" }).click();
  await expect(card).toHaveCount(0);
  const [removed] = (
    await venue.invoke<ExternalOrderView[]>("list_external_orders", { includeHandled: true })
  ).filter((row) => row.displayCode === "N2");
  expect([removed?.status, removed?.endReason]).toEqual([
    "cancelled",
    "platform_cancelled: discarded — service does not know this order",
  ]);
});

test("a completed order with no register open is left for a hand settlement, as the platform's money cannot be booked", async ({
  page,
  venue,
}) => {
  await connect(venue, { enabled: true, prepTimeMinutes: 15 });
  await signIn(page, venue, "owner", "/delivery");
  const order = bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "NR1" }));
  await expect.poll(async () => (await rowOf(venue, order.id))?.status).toBe("accepted");
  bridge.updateOrder(order.id, "completed");
  await expect(page.getByText("Platform order NR1 needs manual tender and close")).toBeVisible();
  const row = await rowOf(venue, order.id);
  expect((await venue.invoke<{ status: string }>("get_order", { orderId: row?.localOrderId })).status).toBe(
    "open",
  );
});

test("the frame's glyph says how the intake is doing, and what to do when the bridge refuses this device", async ({
  page,
  venue,
}) => {
  await connect(venue);
  await signIn(page, venue, "owner", "/orders");
  const glyph = page.getByRole("button", { name: "Order intake: receiving" });
  await expect(glyph).toHaveAccessibleName("Order intake: receiving — 2 of 2 listings open on the platform");
  // Its name in the column, and how many of the listings are open.
  await expect(glyph).toHaveText(/^Order intake\s*2\/2$/);
  await glyph.click();
  const panel = page.getByRole("dialog").filter({ hasText: "Order intake" });
  await expect(panel.getByText("2 of 2 listings open on the platform")).toBeVisible();
  await expect(panel.getByText("Streams live — orders will arrive.")).toBeVisible();
  await shots(page, "online-orders-glyph");
  await page.keyboard.press("Escape");

  const device = JSON.parse(JSON.stringify(await venue.stored("intake_device"))) as { deviceId: string };
  bridge.refuseDevice(device.deviceId);
  await venue.configure({ "intake.autoAccept": { enabled: true, prepTimeMinutes: 15 } });
  await page.getByRole("button", { name: "Order intake: not receiving" }).click();
  await expect(
    page.getByText("This terminal's credential is no longer accepted by Order Bridge"),
  ).toBeVisible();
  await shots(page, "online-orders-glyph-refused");
});

test("a pickup is handed over from the board, and one paid at the counter opens on the pay panel", async ({
  page,
  venue,
}) => {
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await connect(venue, { enabled: true, prepTimeMinutes: 15 });
  await signIn(page, venue, "owner", "/delivery");
  const pickup = { fulfillment: "customer_pickup", venueId: "v1" } as const;
  const prepaid = bridge.placeOrder(newOrder({ ...pickup, displayCode: "P1" }));
  const cash = bridge.placeOrder(newOrder({ ...pickup, displayCode: "P2", paymentType: "cash_on_delivery" }));
  // The kitchen finishes each as soon as it has its local order, whether or not the board has shown it yet.
  for (const order of [prepaid, cash]) {
    await expect.poll(async () => (await rowOf(venue, order.id))?.localOrderId).toBeTruthy();
    const row = await rowOf(venue, order.id);
    for (const ticket of await ticketsOf(venue, row?.localOrderId ?? ""))
      await venue.submit("ticket.bump", { ticketId: ticket.id, to: "ready" }, "kds");
  }
  const waiting = page.getByRole("region", { name: "Waiting for handover" });
  await waiting
    .getByRole("article", { name: "Order #P1" })
    .getByRole("button", { name: "Handed over" })
    .click();
  await expect(page.getByText("Collected — #P1 is closed and the platform has been told")).toBeVisible();
  const done = await rowOf(venue, prepaid.id);
  expect((await venue.invoke<{ status: string }>("get_order", { orderId: done?.localOrderId })).status).toBe(
    "closed",
  );

  const counter = waiting.getByRole("article", { name: "Order #P2" });
  await expect(counter).toContainText("Pays at the counter.");
  await counter.getByRole("button", { name: "Hand over and take payment" }).click();
  await expect(page).toHaveURL(/\/$/);
  await expect(page.getByText("Payment", { exact: true }).first()).toBeVisible();
  await shots(page, "online-orders-pay-at-counter");
});

test("a ready pickup nobody came for is offered as not collected after the venue's minutes, and closed as the platform's", async ({
  page,
  venue,
}) => {
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await connect(venue, { enabled: true, prepTimeMinutes: 15 });
  await venue.configure({ "intake.notCollectedAfterMinutes": "0" });
  await signIn(page, venue, "owner", "/delivery");
  const order = bridge.placeOrder(
    newOrder({
      fulfillment: "customer_pickup",
      venueId: "v1",
      displayCode: "P7",
      customer: { name: "Мария Иванова", phone: "+7 912 555 0101" },
    }),
  );
  await expect.poll(async () => (await rowOf(venue, order.id))?.localOrderId).toBeTruthy();
  const localOrderId = (await rowOf(venue, order.id))?.localOrderId ?? "";
  for (const ticket of await ticketsOf(venue, localOrderId))
    await venue.submit("ticket.bump", { ticketId: ticket.id, to: "ready" }, "kds");

  const card = page.getByRole("region", { name: "Waiting for handover" }).getByRole("article", {
    name: "Order #P7",
  });
  await expect(card).toContainText("Мария Иванова (Mariya Ivanova)");
  await expect(card).toContainText("Ready for over 0 min and nobody came.");
  await shots(page, "online-orders-not-collected");
  await card.getByRole("button", { name: "Not collected" }).click();
  await page
    .getByRole("alertdialog")
    .getByRole("button", { name: "Close it as paid by the platform" })
    .click();
  await expect(card).toHaveCount(0);
  await expect.poll(async () => (await rowOf(venue, order.id))?.endReason).toBe("not_collected");
});

test("the glyph counts a listing the platform never reported apart from the open ones", async ({
  page,
  venue,
}) => {
  bridge.listings.v1 = [
    {
      platform: "wolt",
      venueName: "Aurora Harbour",
      venueType: "restaurant",
      enabled: true,
      status: trading(),
    },
    { platform: "bolt", venueName: "Aurora Harbour", venueType: "restaurant", enabled: true },
  ];
  await connect(venue);
  await signIn(page, venue, "owner", "/orders");
  const glyph = page.getByRole("button", { name: "Order intake: attention needed" });
  await expect(glyph).toHaveAccessibleName(
    "Order intake: attention needed — 1 of 1 reported listings open on the platform — 1 never reported",
  );
  await expect(glyph).toHaveText(/^Order intake\s*1\/2$/);
  await glyph.click();
  const panel = page.getByRole("dialog").filter({ hasText: "Order intake" });
  await expect(panel.getByText("1 never reported")).toBeVisible();
  await expect(panel.getByText("Streams live — orders will arrive.")).toHaveCount(0);
  await shots(page, "online-orders-glyph-unreported");
});

test("with intake on but not connected, the board and the glyph say so", async ({ page, venue }) => {
  await venue.configure({ "intake.enabled": "true" });
  await signIn(page, venue, "owner", "/delivery");
  await expect(
    page.getByText("No order can arrive here yet — this terminal is not connected to a bridge."),
  ).toBeVisible();
  await expect(page.getByRole("button", { name: "Connect on Settings → Online orders" })).toBeVisible();
  await page.getByRole("button", { name: "Order intake: attention needed" }).click();
  await expect(page.getByText("Enabled but not configured")).toBeVisible();
  await shots(page, "online-orders-not-connected");
});

test("a master with nobody signed in still takes orders", async ({ page, venue }) => {
  await connect(venue, { enabled: true, prepTimeMinutes: 15 });
  await open(page, venue, "/");
  await expect(page.getByRole("heading", { name: "Who's working?" })).toBeVisible();
  const order = bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "L0" }));
  await expect.poll(async () => (await rowOf(venue, order.id))?.status).toBe("accepted");
});

test("a terminal sees the order on its board and accepts it, and the master carries it to the platform", async ({
  page,
  venue,
  pair,
}) => {
  await connect(venue);
  const terminal = await pair();
  // The master's window runs the intake; the terminal's board only asks.
  const master = await page.context().browser()?.newPage();
  if (!master) throw new Error("no second page");
  await signIn(master, venue, "owner", "/orders");
  await signIn(page, terminal, "owner", "/delivery");

  bridge.placeOrder(newOrder({ venueId: "v1", platform: "glovo", displayCode: "T1" }));
  const card = page.getByRole("article", { name: "Order #T1" });
  await card.getByRole("button", { name: "✓ Accept", exact: true }).click();
  await expect.poll(() => bridge.requestsTo("POST /delivery/orders/:id/accept").length).toBe(1);
  await expect(page.getByRole("region", { name: "Accepted — with the kitchen" })).toContainText("#T1");
  await expect(card.getByRole("button", { name: "Remove from the board" })).toHaveCount(0);
  await shots(page, "online-orders-terminal");
  await master.close();
});

test("the venue's own delivery goes out and is marked delivered on the master, which a terminal leaves to it", async ({
  page,
  venue,
  pair,
}) => {
  await connect(venue, { enabled: true, prepTimeMinutes: 15 });
  const terminal = await pair();
  const master = await page.context().browser()?.newPage();
  if (!master) throw new Error("no second page");
  await closeOpenCheckWhenShown(master);
  await signIn(master, venue, "owner", "/delivery");
  await signIn(page, terminal, "owner", "/delivery");

  const order = bridge.placeOrder(
    newOrder({ venueId: "v1", displayCode: "D1", fulfillment: "merchant_delivery" }),
  );
  await expect.poll(async () => (await rowOf(venue, order.id))?.localOrderId).toBeTruthy();
  const tickets = await ticketsOf(venue, (await rowOf(venue, order.id))?.localOrderId ?? "");
  for (const ticket of tickets)
    await venue.submit("ticket.bump", { ticketId: ticket.id, to: "ready" }, "kds");
  const onMaster = master.getByRole("region", { name: "Waiting for handover" }).getByRole("article", {
    name: "Order #D1",
  });
  await onMaster.getByRole("button", { name: "🚗 Out for delivery" }).click();
  await expect(onMaster.getByRole("button", { name: "✅ Delivered" })).toBeVisible();

  const onTerminal = page.getByRole("region", { name: "Waiting for handover" }).getByRole("article", {
    name: "Order #D1",
  });
  await expect(onTerminal).toBeVisible();
  await expect(onTerminal.getByRole("button", { name: "✅ Delivered" })).toHaveCount(0);

  await onMaster.getByRole("button", { name: "✅ Delivered" }).click();
  await expect
    .poll(() =>
      bridge.requestsTo("POST /delivery/orders/:id/status").map((r) => (r.body as { state: string }).state),
    )
    .toContain("completed");
  await expect(onTerminal).toHaveCount(0);
  await master.close();
});

test("an accepted order is cancelled from the board where the platform allows it, and by the platform itself", async ({
  page,
  venue,
}) => {
  await connect(venue, { enabled: true, prepTimeMinutes: 15 });
  await signIn(page, venue, "owner", "/delivery");
  const uber = bridge.placeOrder(newOrder({ venueId: "v1", platform: "ubereats", displayCode: "U1" }));
  const wolt = bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "W9" }));
  const cooking = page.getByRole("region", { name: "Accepted — with the kitchen" });
  await expect(cooking).toContainText("#U1");
  await expect(cooking).toContainText("#W9");
  await expect(
    cooking.getByRole("article", { name: "Order #W9" }).getByRole("button", { name: "Cancel order…" }),
  ).toHaveCount(0);

  await cooking
    .getByRole("article", { name: "Order #U1" })
    .getByRole("button", { name: "Cancel order…" })
    .click();
  const dialog = page.getByRole("dialog", { name: "Cancel #U1?" });
  await shots(page, "online-orders-cancel");
  await dialog.getByRole("button", { name: "Out of stock" }).click();
  await expect
    .poll(() => bridge.requestsTo("POST /delivery/orders/:id/cancel").map((r) => r.body))
    .toEqual([{ reason: "Out of stock" }]);
  await expect.poll(async () => (await rowOf(venue, uber.id))?.status).toBe("cancelled");

  bridge.updateOrder(wolt.id, "cancelled", "customer changed their mind");
  await expect.poll(async () => (await rowOf(venue, wolt.id))?.status).toBe("cancelled");
  const local = (await rowOf(venue, wolt.id))?.localOrderId;
  expect((await venue.invoke<{ status: string }>("get_order", { orderId: local })).status).toBe("voided");
  await expect(cooking).toContainText("No orders");
  await page.getByRole("tab", { name: "History" }).click();
  await expect(page.getByRole("button", { name: /#W9/ })).toContainText("Cancelled");
  await expect(page.getByRole("button", { name: /#U1/ })).toContainText("Cancelled");

  // The platform's cancel is said in words, not as the code that the engine keeps it under.
  expect((await rowOf(venue, wolt.id))?.endReason).toMatch(/^platform_cancelled: /);
  await page.getByRole("button", { name: /#W9/ }).click();
  const details = page.getByRole("dialog", { name: /#W9/ });
  await expect(details).toContainText(
    "Cancelled by the platform after it was accepted. If cooking had started, check the platform's payout report. Nothing was booked here.",
  );
  await expect(details).not.toContainText("platform_cancelled");
});

test("a cancel that was refused says why in the screen's language, beside the reason that stays", async ({
  page,
  venue,
}) => {
  await venue.configure({ locale: { uiLanguage: "de" } });
  await connect(venue, { enabled: true, prepTimeMinutes: 15 });
  await signIn(page, venue, "waiter", "/delivery");
  bridge.placeOrder(newOrder({ venueId: "v1", platform: "ubereats", displayCode: "U5" }));
  await page
    .getByRole("region", { name: "Angenommen — in der Küche" })
    .getByRole("article", { name: "Bestellung #U5" })
    .getByRole("button", { name: "Bestellung stornieren…" })
    .click();
  const dialog = page.getByRole("dialog", { name: "#U5 stornieren?" });
  await dialog.getByLabel("Anderer Grund").fill("Fahrer kam nie");
  await dialog.getByRole("button", { name: "Bestellung stornieren" }).click();
  await page
    .getByRole("dialog", { name: /^Freigeben/ })
    .getByRole("button", { name: /Marco Silva/ })
    .click();
  await expect(page.locator("[data-slot=pin-pad]")).toBeVisible();
  await page.keyboard.type(venue.staff.waiter.pin);
  await page.keyboard.press("Enter");

  const said = dialog.getByRole("alert");
  await expect(said).toHaveText(
    "Die Stornierung wurde nicht angenommen: PIN der freigebenden Person ungültig",
  );
  await expect(said).not.toContainText("approver");
  await expect(dialog.getByLabel("Anderer Grund")).toHaveValue("Fahrer kam nie");
  expect(bridge.requestsTo("POST /delivery/orders/:id/cancel")).toEqual([]);
});

test("a cancel that needs a manager stays in its dialog when the PIN is wrong, and goes to the platform with the right one", async ({
  page,
  venue,
}) => {
  await connect(venue, { enabled: true, prepTimeMinutes: 15 });
  await signIn(page, venue, "waiter", "/delivery");
  const uber = bridge.placeOrder(newOrder({ venueId: "v1", platform: "ubereats", displayCode: "U4" }));
  const card = page
    .getByRole("region", { name: "Accepted — with the kitchen" })
    .getByRole("article", { name: "Order #U4" });
  await card.getByRole("button", { name: "Cancel order…" }).click();
  const dialog = page.getByRole("dialog", { name: "Cancel #U4?" });
  await expect(dialog).toContainText("A manager approves this with their PIN.");
  await dialog.getByLabel("Other reason").fill("Rider never came");
  await dialog.getByRole("button", { name: "Cancel the order" }).click();

  const approval = page.getByRole("dialog", { name: /^Approve/ });
  await approval.getByRole("button", { name: /Marco Silva/ }).click();
  await expect(page.locator("[data-slot=pin-pad]")).toBeVisible();
  await page.keyboard.type(venue.staff.waiter.pin);
  await page.keyboard.press("Enter");
  await expect(dialog.getByRole("alert")).toContainText("The cancel was not taken:");
  await expect(dialog.getByLabel("Other reason")).toHaveValue("Rider never came");
  await shots(page, "online-orders-cancel-refused");
  expect(bridge.requestsTo("POST /delivery/orders/:id/cancel")).toEqual([]);

  await dialog.getByRole("button", { name: "Cancel the order" }).click();
  await approval.getByRole("button", { name: /Marco Silva/ }).click();
  await expect(page.locator("[data-slot=pin-pad]")).toBeVisible();
  await page.keyboard.type(venue.staff.manager.pin);
  await page.keyboard.press("Enter");
  await expect(dialog).toBeHidden();
  await expect
    .poll(() => bridge.requestsTo("POST /delivery/orders/:id/cancel").map((r) => r.body))
    .toEqual([{ reason: "Rider never came" }]);
  await expect.poll(async () => (await rowOf(venue, uber.id))?.status).toBe("cancelled");
});

test("a store order packed on another device says by whom and where, and can be taken over", async ({
  page,
  venue,
  pair,
}) => {
  bridge.listings.v1 = [
    { platform: "bolt", venueName: "Aurora Market", venueType: "store", enabled: true, status: trading() },
  ];
  await connect(venue, { enabled: true, prepTimeMinutes: 15 });
  const terminal = await pair("terminal", "Counter tablet");
  await signIn(page, venue, "owner", "/delivery");
  const order = bridge.placeOrder(storeOrder({ venueId: "v1", displayCode: "S2" }));
  await expect.poll(async () => (await rowOf(venue, order.id))?.status).toBe("accepted");
  await terminal.submit("external_order.pick_claim", { externalOrderId: order.id }, venue.staff.cashier.id);

  const card = page.getByRole("article", { name: "Order #S2" });
  await expect(card).toContainText("Being picked by Chloe Tan on Counter tablet");
  await card.getByRole("button", { name: "Take over" }).click();
  await expect
    .poll(async () => (await rowOf(venue, order.id))?.picking?.pickerDeviceId)
    .not.toBe(terminal.deviceId);
  await expect(card).not.toContainText("Being picked by");
});

test("an open packing dialog follows what another device packs, and says who took the order over", async ({
  page,
  venue,
  pair,
}) => {
  bridge.listings.v1 = [
    { platform: "bolt", venueName: "Aurora Market", venueType: "store", enabled: true, status: trading() },
  ];
  await connect(venue, { enabled: true, prepTimeMinutes: 15 });
  const terminal = await pair("terminal", "Counter tablet");
  await signIn(page, venue, "owner", "/delivery");
  const order = bridge.placeOrder(storeOrder({ venueId: "v1", displayCode: "S3" }));
  const card = page.getByRole("article", { name: "Order #S3" });
  await card.getByRole("button", { name: /Pack items/ }).click();
  const packing = page.getByRole("dialog", { name: /Packing #S3/ });
  await packing.getByRole("button", { name: "2× Milk 1 l" }).click();
  await expect
    .poll(async () => (await rowOf(venue, order.id))?.picking?.packed)
    .toEqual([{ externalId: "line-1", count: 1 }]);

  const id = { externalOrderId: order.id };
  const cashier = venue.staff.cashier.id;
  await terminal.submit("external_order.pick_claim", { ...id, takeover: true }, cashier);
  await terminal.submit(
    "external_order.pick_update",
    { ...id, packed: [{ externalId: "line-1", count: 2 }], unavailable: ["line-2"], replacements: [] },
    cashier,
  );
  await expect(packing).toContainText("Being picked by Chloe Tan on Counter tablet");
  await expect(packing.getByRole("button", { name: "2× Milk 1 l" })).toContainText("2/2");
  await expect(packing.getByRole("button", { name: "↩ Have it" })).toBeVisible();
  await shots(page, "online-orders-packing-elsewhere");
  await packing.getByRole("button", { name: /Mark ready/ }).click();
  await expect(packing.getByRole("alert")).toContainText(
    "Chloe Tan is packing this order on Counter tablet. Take over before marking it ready.",
  );
  expect(bridge.requestsTo("POST /delivery/orders/:id/status").map((r) => r.body)).not.toContainEqual(
    expect.objectContaining({ state: "ready" }),
  );

  // Taken back, the next change builds on what the other device packed.
  await packing.getByRole("button", { name: "Take over" }).click();
  await expect(packing).not.toContainText("Being picked by");
  await expect(packing.getByRole("alert")).toHaveCount(0);
  await packing.getByRole("button", { name: "↩ Have it" }).click();
  await expect
    .poll(async () => (await rowOf(venue, order.id))?.picking)
    .toMatchObject({ packed: [{ externalId: "line-1", count: 2 }], unavailable: [] });
  await packing.getByRole("button", { name: "Close" }).first().click();
  await expect.poll(async () => (await rowOf(venue, order.id))?.picking?.pickerDeviceId).toBeNull();
});

test("at a phone's width in German the board's buttons keep their words on the screen", async ({
  page,
  venue,
}) => {
  await venue.configure({ locale: { uiLanguage: "de" } });
  await connect(venue);
  await page.setViewportSize({ width: 390, height: 844 });
  await signIn(page, venue, "owner", "/delivery");
  bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "W42" }));
  const accept = page.getByRole("article", { name: /W42/ }).getByRole("button", { name: "✓ Annehmen…" });
  await accept.scrollIntoViewIfNeeded();
  await shots(page, "online-orders-narrow-german");

  const settings = page.getByRole("button", { name: "Einstellungen des Bestelleingangs" });
  expect(await settings.evaluate((button) => button.getBoundingClientRect().right)).toBeLessThanOrEqual(390);
  for (const button of [settings, accept])
    expect(await button.evaluate((each) => each.scrollWidth - each.clientWidth)).toBeLessThanOrEqual(0);
});
