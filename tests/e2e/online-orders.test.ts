import type { ExternalOrderView, KdsTicketView } from "@/native/bindings.gen";
import {
  acceptedOrder,
  newOrder,
  type OrderBridge,
  startOrderBridge,
  storeOrder,
} from "../support/order-bridge/index.ts";
import { type DemoVenue, expect, shots, signIn, test } from "./support";
import { ringUp } from "./support/sales.ts";

let bridge: OrderBridge;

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
        },
        { platform: "bolt", venueName: "Aurora Harbour", venueType: "restaurant", enabled: true },
      ],
    },
  });
});
test.afterEach(() => bridge.stop());

/** The café takes platform orders through the stand-in, with this device enrolled. */
async function connect(venue: DemoVenue, autoAccept: object = { enabled: false, prepTimeMinutes: 15 }) {
  await venue.store("intake_device", bridge.enrollDevice(["v1"]));
  await venue.configure({
    "intake.enabled": "true",
    "intake.bridge": { baseUrl: bridge.baseUrl },
    "intake.venueMap": [{ bridgeVenueId: "v1", brands: ["house"], fallbackBrand: "house" }],
    "intake.autoAccept": autoAccept,
  });
}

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
  await expect
    .poll(() => bridge.requestsTo("GET /delivery/venues/:venueId/platforms").length)
    .toBeGreaterThan(0);

  const order = bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "W42" }));
  const lane = page.getByRole("region", { name: "Needs an answer" });
  const card = lane.getByRole("article", { name: "Order #W42" });
  await expect(card).toContainText("Mia K.");
  await expect(card).toContainText("accept within");
  await shots(page, "online-orders-board");

  await card.getByRole("button", { name: "✓ Accept…" }).click();
  const dialog = page.getByRole("dialog", { name: "✓ Accept — ready in…" });
  await expect(dialog.getByRole("button", { name: "30 min" })).toHaveCount(0);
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
});

test("an order the platform accepted during an outage reaches the kitchen, and a platform's cancel of an unaccepted order shows its banner", async ({
  page,
  venue,
}) => {
  const outage = bridge.addOrder(acceptedOrder({ venueId: "v1", displayCode: "OUT1" }));
  await connect(venue);
  await signIn(page, venue, "owner", "/delivery");
  await expect(page.getByRole("region", { name: "Accepted — with the kitchen" })).toContainText("#OUT1");
  await expect.poll(async () => (await rowOf(venue, outage.id))?.localOrderId).toBeTruthy();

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

test("busy mode lengthens the prep time of an order that accepts by itself", async ({ page, venue }) => {
  await connect(venue, { enabled: true, prepTimeMinutes: 15 });
  await signIn(page, venue, "owner", "/delivery");
  await page.getByRole("button", { name: "Kitchen busy…" }).click();
  const dialog = page.getByRole("dialog", { name: "Kitchen busy" });
  await expect(dialog).toContainText("next 45 minutes, on Wolt");
  await expect(dialog.getByRole("button", { name: "+30 min for an hour" })).toHaveCount(0);
  await dialog.getByRole("button", { name: "+20 min for an hour" }).click();
  await expect(page.getByText(/Busy: \+20 min until/)).toBeVisible();
  expect(
    bridge.requestsTo("PUT /delivery/venues/:venueId/platforms/:platform/pace").map((r) => r.body),
  ).toEqual([{ busy: { delayMinutes: 20, forMinutes: 45 } }]);

  const order = bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "AUTO" }));
  await expect
    .poll(() => bridge.requestsTo("POST /delivery/orders/:id/accept").map((r) => r.body))
    .toEqual([{ prepTimeMinutes: 35 }]);
  await expect.poll(async () => (await rowOf(venue, order.id))?.status).toBe("accepted");

  await page.getByRole("button", { name: "End" }).click();
  await expect(page.getByText("Busy mode ended.")).toBeVisible();
});

test("a store order is packed by scanning, and the bridge is told what went into the bag", async ({
  page,
  venue,
}) => {
  bridge.listings.v1 = [{ platform: "bolt", venueName: "Aurora Market", venueType: "store", enabled: true }];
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
  await shots(page, "online-orders-packing");
  await packing.getByRole("button", { name: "✓ Packed, 1 not available — Mark ready" }).click();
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

  bridge.placeOrder(newOrder({ venueId: "v1", displayCode: "K9" }));
  const incoming = kitchen.getByRole("region", { name: "Incoming — accept before the deadline" });
  await incoming.getByRole("button", { name: "Review order" }).click();
  const review = kitchen.getByRole("dialog");
  await review.getByRole("button", { name: "Accept · 25 min" }).click();
  await expect(review).toContainText("Waiting for platform confirmation…");
  await expect(incoming).toHaveCount(0);
  expect(bridge.requestsTo("POST /delivery/orders/:id/accept").map((request) => request.body)).toEqual([
    { prepTimeMinutes: 25 },
  ]);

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

  await expect(card).toContainText("no answer from the ordering service within 20 seconds", {
    timeout: 30_000,
  });
  await expect(card.getByRole("button", { name: "✓ Accept", exact: true })).toBeEnabled();
});
