import type { Page } from "@playwright/test";
import type { OrderView } from "@/native/bindings.gen";
import { DEMO_IDENTITY, DEMO_MENU, DEMO_STAFF, type DemoVenue, expect, shots, signIn, test } from "./support";
import { receiveDelivery } from "./support/intake.ts";

const PRICES = { espresso: 180, shakshuka: 980, "carrot-cake": 450 };

interface Sale {
  staffId?: string;
  tipMinor?: number;
  customerId?: string;
  /** Over the counter, in place of a table of two. */
  takeaway?: boolean;
  /** The kitchen takes each ticket through to the guest. */
  served?: boolean;
  brand?: string;
}

/** Paid by card. */
async function sell(
  venue: DemoVenue,
  items: Partial<typeof PRICES>,
  { staffId = venue.staffId, tipMinor = 0, customerId, takeaway, served, brand = "house" }: Sale = {},
) {
  const table = takeaway
    ? ({ orderType: "take_away", channel: "takeaway", brand } as const)
    : ({ orderType: "dine_in", channel: "dine_in", brand, tableId: "1", guestCount: 2 } as const);
  const orderId = (await venue.submit("order.open", table, staffId)).events[0]?.orderId as string;
  if (customerId) await venue.submit("order.assign_customer", { orderId, customerId }, staffId);
  for (const [catalogItemId, qty] of Object.entries(items)) {
    const unitPriceMinor = PRICES[catalogItemId as keyof typeof PRICES];
    await venue.submit("item.add", { orderId, catalogItemId, brand, qty, unitPriceMinor }, staffId);
  }
  const { events } = await venue.submit("order.send", { orderId }, staffId);
  const fired = events.filter(({ type }) => type === "ticket.fired");
  for (const { payload } of served ? fired : []) {
    const { ticketId } = payload as { ticketId: string };
    for (const to of ["in_progress", "ready", "served"] as const) {
      await venue.submit("ticket.bump", { ticketId, to }, staffId);
    }
  }
  const { totalMinor } = await venue.invoke<OrderView>("get_order", { orderId });
  await venue.submit("tender.apply", { orderId, method: "card", amountMinor: totalMinor, tipMinor }, staffId);
  return orderId;
}

const tile = (page: Page, name: string) => page.getByRole("group", { name, exact: true });
const card = (page: Page, name: string) => page.getByRole("region", { name, exact: true });
const showTab = (page: Page, name: string) => page.getByRole("tab", { name }).click();

async function choose(page: Page, select: string, option: string | RegExp) {
  await page.getByRole("combobox", { name: select }).click();
  await page.getByRole("option", { name: option }).click();
}

test("every tab says so when nothing has been sold", async ({ page, venue }) => {
  await signIn(page, venue, "owner", "/reports");
  for (const [tab, text] of [
    ["Day", "No closed orders yet."],
    ["Sales", "Nothing sold in this range."],
    ["Staff", "No orders in this range."],
    ["Trends", "0 trading days"],
    ["Service", "No dine-in orders on this date."],
  ] as const) {
    await showTab(page, tab);
    await expect(page.getByText(text)).toBeVisible();
    await shots(page, `reports-empty-${tab}`);
  }
});

test("the day follows sales as they happen, and shows its close once the register closes", async ({
  page,
  venue,
}) => {
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await signIn(page, venue, "owner", "/reports");
  await expect(tile(page, "Gross revenue")).toContainText("€0.00");

  await sell(venue, { shakshuka: 2, espresso: 2 }, { tipMinor: 200 });
  await sell(venue, { espresso: 1 });
  await expect(tile(page, "Gross revenue")).toContainText("€25.00");
  await expect(tile(page, "Average check")).toContainText("€12.50");
  await expect(card(page, "Payments")).toContainText("tip €2.00");
  await shots(page, "reports-day");

  await venue.submit("register.close", { countedMinor: 0 });
  await expect(page.getByText("Close pushed")).toBeVisible();
  const [close] = await venue.invoke<{ payload: string }[]>("close_queue_list");
  expect(JSON.parse(close?.payload ?? "")).toMatchObject({
    currency: "EUR",
    vatMinor: null,
    payments: [{ method: "card", amountMinor: 2500, tipMinor: 200 }],
    itemSales: [{ itemId: "espresso", qty: 3, netMinor: 540 }, { itemId: "shakshuka" }],
  });
});

test("a day with discounts on a line and on the whole order has one revenue on every tab", async ({
  page,
  venue,
}) => {
  await venue.submit("register.open", { openingFloatMinor: 0 });
  const table = {
    orderType: "dine_in",
    channel: "dine_in",
    brand: "house",
    tableId: "1",
    guestCount: 2,
  } as const;
  const orderId = (await venue.submit("order.open", table)).events[0]?.orderId as string;
  const line = (catalogItemId: keyof typeof PRICES, qty: number) =>
    venue.submit("item.add", {
      orderId,
      catalogItemId,
      brand: "house",
      qty,
      unitPriceMinor: PRICES[catalogItemId],
    });
  await line("shakshuka", 2);
  const espresso = (await line("espresso", 2)).events[0]?.payload as { orderItemId: string };
  const off = { kind: "amount", reason: "regular" } as const;
  await venue.submit("discount.apply", { ...off, orderId, orderItemId: espresso.orderItemId, value: 60 });
  await venue.submit("discount.apply", { ...off, orderId, value: 100 });
  const { totalMinor } = await venue.invoke<OrderView>("get_order", { orderId });
  await venue.submit("tender.apply", { orderId, method: "card", amountMinor: totalMinor });

  // 1960 + 360 of items, less 60 on the espressos and 100 on the order.
  await signIn(page, venue, "owner", "/reports");
  await expect(tile(page, "Gross revenue")).toContainText("€21.60");
  await showTab(page, "Trends");
  await expect(tile(page, "Gross revenue")).toContainText("€21.60");
  await shots(page, "reports-trends-discounted");
  await showTab(page, "Staff");
  await expect(card(page, "Sales by staff member")).toContainText("€21.60");
  await expect(card(page, "Sales by staff member")).toContainText("Item revenue after discounts");
  await shots(page, "reports-staff-discounted");
  // The 100 off the order falls to the lines by what each sold for, 1960 and 300: 87 (the larger remainder
  // takes the cent left over) and 13, beside the espressos' own 60. Their nets, 18.73 and 2.87, are the 21.60.
  await showTab(page, "Sales");
  const items = card(page, "2 items");
  await expect(items.getByRole("button", { name: /Shakshuka/ })).toContainText("−€0.87");
  await expect(items.getByRole("button", { name: /Espresso/ })).toContainText("−€0.73");
  await shots(page, "reports-sales-discounted");
  await items.getByRole("button", { name: /Shakshuka/ }).click();
  await expect(tile(page, "Net")).toContainText("€18.73");
  await expect(tile(page, "Net")).toContainText("€0.87 discounted");
  await shots(page, "reports-sales-item-discounted");
});

test("a day in two currencies is neither added up nor closed", async ({ page, venue }) => {
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await venue.configure({ "venue.currency": "CHF" });
  await venue.submit("order.open", { orderType: "take_away", channel: "takeaway", brand: "house" });
  await venue.configure({ "venue.currency": DEMO_IDENTITY.currency });
  await sell(venue, { espresso: 1 });
  await signIn(page, venue, "owner", "/reports");
  await expect(page.getByText("These days are in two currencies (CHF, EUR)")).toBeVisible();
  await expect(tile(page, "Gross revenue")).toContainText("—");
  await showTab(page, "Trends");
  await expect(page.getByText("These days are in two currencies (CHF, EUR)")).toBeVisible();
  for (const money of ["Gross revenue", "Charges", "Daily average"]) {
    await expect(tile(page, money)).toContainText("—");
  }
  await expect(tile(page, "Orders")).toContainText("1");
  await showTab(page, "Day");

  await venue.submit("register.close", { countedMinor: 0, openOrdersNote: "still eating" });
  await expect(
    page.getByText("are in two currencies, so the day cannot be closed as one number"),
  ).toBeVisible();
  expect(await venue.invoke("close_queue_list")).toEqual([]);
});

test("sales are narrowed by section, opened item by item, and credited to the server", async ({
  page,
  venue,
}) => {
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await sell(venue, { espresso: 3, "carrot-cake": 1 }, { staffId: venue.staff.waiter.id, tipMinor: 99 });
  await signIn(page, venue, "owner", "/reports");

  await showTab(page, "Sales");
  await expect(card(page, "2 items")).toContainText("4 sold · €9.90");
  await shots(page, "reports-sales");
  await choose(page, "Section", "Coffee");
  await card(page, "1 item").getByRole("button", { name: "Espresso" }).click();
  await expect(tile(page, "Average price")).toContainText("€1.80");
  await page.keyboard.press("Escape");

  await showTab(page, "Staff");
  await expect(card(page, "Sales by staff member")).toContainText("Will Okafor");
  await expect(card(page, "Tips by staff member")).toContainText("10% of their sales");
  await shots(page, "reports-staff");
});

test("the log stands still while events arrive, and is searched and opened", async ({ page, venue }) => {
  await signIn(page, venue, "owner", "/reports");
  await showTab(page, "Log");
  await choose(page, "Who", "Will Okafor");
  await expect(page.getByText("No events matched these filters")).toBeVisible();
  await shots(page, "reports-log-none");

  await venue.submit("register.open", { openingFloatMinor: 0 });
  await sell(venue, { espresso: 2, shakshuka: 1 }, { staffId: venue.staff.waiter.id });
  await expect(page.getByText("No events matched these filters")).toBeVisible();
  await page.getByRole("button", { name: /new events — show/ }).click();
  await choose(page, "Type", "Added (2)");
  await page.getByPlaceholder("Search reasons").fill(" ESPRESSO ");
  await expect(page.getByText("1 event · Last 7 days")).toBeVisible();

  await page.getByRole("button", { name: "2× Espresso" }).click();
  await expect(page.getByText('"catalogItemId": "espresso"')).toBeVisible();
  await shots(page, "reports-log");
});

test("the log shows how to reach a customer only to whoever may read the customers", async ({
  page,
  venue,
}) => {
  await venue.configure({ "customers.enabled": "true" });
  const contact = { phone: "+995 555 0142", email: "lela@example.com", idNumber: "01001012345" };
  await venue.submit("customer.create", {
    fields: { kind: "individual", displayName: "Lela Beridze", birthDate: "1990-05-06", ...contact },
  });
  // A manager who reads the reports and nothing of the customers.
  const entries = Object.entries(DEMO_STAFF).map(([role, { label, bundle }]) =>
    role === "manager"
      ? { role, label, bundle: null, grants: ["order.write", "reports.read"] }
      : { role, label, bundle, grants: [] },
  );
  await venue.invoke("set_roles", { entries, defaultBundle: "standard", actorStaffId: venue.staffId });

  for (const [who, reads] of [
    ["owner", true],
    ["manager", false],
  ] as const) {
    await signIn(page, venue, who, "/reports");
    await showTab(page, "Log");
    await page.getByRole("button", { name: /Customer added.*Lela Beridze/ }).click();
    await expect(page.getByText('"displayName": "Lela Beridze"')).toBeVisible();
    for (const detail of [...Object.values(contact), "1990-05-06"]) {
      await expect(page.getByText(detail, { exact: false })).toHaveCount(reads ? 1 : 0);
    }
    await shots(page, `reports-log-customer-${who}`);
    // Nor does a search find the customer by what it does not show.
    await page.getByPlaceholder("Search reasons").fill("0142");
    await expect(page.getByText("No events matched these filters")).toBeVisible({ visible: !reads });
  }
});

/** Sells on the business date `daysAgo` before today: a rollover of whole days moves the venue's date back. */
async function sellDaysAgo(venue: DemoVenue, daysAgo: number, items: Partial<typeof PRICES>, sale?: Sale) {
  await venue.configure({ "businessDate.rolloverHour": 24 * daysAgo });
  await sell(venue, items, sale);
  return venue.invoke<string>("get_business_date", {});
}

test("a week of trade reads day by day in trends, item by item in sales and ticket by ticket in service", async ({
  page,
  venue,
}) => {
  await venue.submit("register.open", { openingFloatMinor: 0 });
  const holiday = await sellDaysAgo(venue, 5, { shakshuka: 4 }, { tipMinor: 300 });
  await sellDaysAgo(venue, 3, { espresso: 2, "carrot-cake": 2 });
  await sellDaysAgo(venue, 3, { "carrot-cake": 1 }, { takeaway: true });
  await sellDaysAgo(venue, 1, { shakshuka: 1, espresso: 1 });
  const locale = JSON.parse(
    (await venue.invoke<string | null>("get_venue_config", { key: "locale" })) ?? "{}",
  );
  await venue.configure({
    "businessDate.rolloverHour": 0,
    "payments.tips": JSON.stringify({ enabled: true }),
    locale: JSON.stringify({ ...locale, holidays: [{ date: holiday, name: "Founders' Day" }] }),
  });
  await signIn(page, venue, "owner", "/reports");

  await showTab(page, "Trends");
  await expect(tile(page, "Gross revenue")).toContainText("€67.90");
  await expect(tile(page, "Orders")).toContainText("4");
  await expect(tile(page, "Daily average")).toContainText("€22.63");
  await expect(tile(page, "Daily average")).toContainText("3 trading days");
  await expect(tile(page, "Tips")).toContainText("€3.00");
  await expect(card(page, "Tips by day")).toContainText("4.4% of item revenue");
  const weekdays = card(page, "Weekday pattern (average)");
  await expect(weekdays).toContainText("1 holiday left out.");
  await shots(page, "reports-trends");
  await weekdays.getByRole("switch", { name: "Without holidays" }).click();
  await expect(weekdays).toContainText("1 holiday counted in — switch it out to compare ordinary days.");

  // A channel narrows the revenue; the orders, tips and the weekday pattern stay the venue's.
  await choose(page, "Channel", "Takeaway");
  await expect(tile(page, "Gross revenue")).toContainText("€4.50filtered");
  await expect(tile(page, "Daily average")).toContainText("1 trading day");
  await expect(tile(page, "Orders")).toContainText("4");
  await expect(tile(page, "Tips")).toContainText("€3.00");
  await expect(card(page, "Revenue by day")).toContainText("The filter applies to revenue only.");
  await expect(card(page, "Tips by day")).toContainText("4.4% of item revenue");

  await showTab(page, "Sales");
  await expect(card(page, "3 items")).toContainText("11 sold · €67.90");
  await shots(page, "reports-sales-days");
  await card(page, "3 items").getByRole("button", { name: "Shakshuka" }).click();
  await expect(tile(page, "Sold")).toContainText("5");
  await shots(page, "reports-item");
  await page.keyboard.press("Escape");

  // Two seats at the one table still in use: a party of two fills the room.
  const table = { zone: "hall", shape: "rect" };
  await venue.configure({
    tables: JSON.stringify([
      { ...table, id: "1", name: "1", seats: 2, active: true },
      { ...table, id: "2", name: "2", seats: 4, active: false },
    ]),
  });
  await sell(venue, { espresso: 1 }, { served: true });
  await showTab(page, "Service");
  const kitchen = card(page, "Kitchen times by station");
  // Four tickets before this one went untouched: each leg is timed on the one ticket that was served. The
  // station that a venue listing none sends everything to is named, not shown by its id.
  await expect(kitchen.getByRole("row", { name: /Kitchen/ })).toHaveText(/^Kitchen5(0s p90 0s · 1){4}$/);
  await expect(card(page, "Table turns")).toContainText("4×");
  const room = card(page, "How full the room got");
  await expect(tile(page, "Peak guests")).toContainText("100% of 2 seats");
  await expect(tile(page, "Peak tables")).toContainText("1");
  await expect(room).toContainText("At capacity");
  await expect(room.locator('[fill="var(--color-chart-5)"]')).toHaveCount(1);
  await shots(page, "reports-service");
});

test("sales of a group the venue has since removed count as no group", async ({ page, venue }) => {
  const groups = [
    { id: "regulars", name: "Regulars" },
    { id: "students", name: "Students" },
  ];
  await venue.configure({ "customers.enabled": "true", "customers.groups": JSON.stringify({ groups }) });
  async function customer(displayName: string, groupId: string) {
    const fields = { kind: "individual", displayName, groupId };
    const { events } = await venue.submit("customer.create", { fields });
    return (events[0] as { payload: { customerId: string } }).payload.customerId;
  }
  const regular = await customer("Ada Lind", "regulars");
  const student = await customer("Noor Haddad", "students");
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await sell(venue, { shakshuka: 1 }, { customerId: regular });
  await sell(venue, { "carrot-cake": 1 }, { customerId: student });
  await sell(venue, { espresso: 1 });
  await venue.configure({ "customers.groups": JSON.stringify({ groups: groups.slice(0, 1) }) });
  await signIn(page, venue, "owner", "/reports");

  await showTab(page, "Sales");
  const byGroup = card(page, "Revenue by customer group");
  await expect(byGroup).toContainText("Regulars");
  await expect(byGroup).toContainText("No group");
  await expect(byGroup).not.toContainText("Students");
  await shots(page, "reports-sales-groups");
  await choose(page, "Customer group", "No group");
  await expect(card(page, "2 items")).toContainText("2 sold · €6.30");
});

test("sales are split by the daypart that each item was added in, and narrowed to one", async ({
  page,
  venue,
}) => {
  // A window's end minute is outside it, so a window of the whole day leaves one minute out: here the minute
  // twelve hours from now, where "00:00" to "23:59" missed a sale made in the last minute before midnight.
  const [hour, minute] = new Intl.DateTimeFormat("en-GB", {
    timeZone: DEMO_IDENTITY.timezone,
    hour: "2-digit",
    minute: "2-digit",
    hourCycle: "h23",
  })
    .format(new Date())
    .split(":")
    .map(Number);
  const clock = (minutes: number) =>
    [Math.floor(minutes / 60) % 24, minutes % 60].map((part) => String(part).padStart(2, "0")).join(":");
  const end = ((hour as number) * 60 + (minute as number) + 12 * 60) % 1440;
  const allDay = (id: string) => JSON.stringify([{ id, start: clock((end + 1) % 1440), end: clock(end) }]);
  // Signed in first: the page serves the venue's own configuration as it loads.
  await signIn(page, venue, "owner", "/reports");
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await venue.configure({ dayparts: allDay("lunch") });
  await sell(venue, { shakshuka: 2 });
  await venue.configure({ dayparts: allDay("dinner") });
  await sell(venue, { shakshuka: 1, espresso: 2 });
  const evening = [
    { id: "lunch", start: "11:30", end: "15:00" },
    { id: "dinner", start: "18:00", end: "22:00" },
  ];
  await venue.configure({ dayparts: JSON.stringify(evening) });

  await showTab(page, "Sales");
  const byDaypart = card(page, "Revenue by daypart");
  await expect(byDaypart.getByText("Lunch 11:30–15:00")).toBeVisible();
  await expect(byDaypart.getByText("Dinner 18:00–22:00")).toBeVisible();
  await expect(byDaypart).toContainText("€19.60");
  await expect(byDaypart).toContainText("€13.40");
  await shots(page, "reports-sales-dayparts");

  await choose(page, "Daypart", "Dinner");
  await expect(card(page, "2 items")).toContainText("3 sold · €13.40");
  await expect(byDaypart).toBeVisible();
  await card(page, "2 items").getByRole("button", { name: "Shakshuka" }).click();
  const dialog = page.getByRole("dialog");
  await expect(dialog.getByText("Where and when it sells")).toBeVisible();
  await expect(dialog.getByRole("region", { name: "By when it was ordered" })).toContainText("Lunch");
  await shots(page, "reports-item-dayparts");
});

test("the same item of two brands stays two items, each with its brand, and a brand filter narrows them in sales and trends", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", "/reports");
  const night = { slug: "night", name: "Night Kitchen" };
  await venue.configure({ brands: JSON.stringify([...DEMO_IDENTITY.brands, night]) });
  const menu = { ...DEMO_MENU, brands: DEMO_MENU.brands.map((brand) => ({ ...brand, brand: night.slug })) };
  await venue.invoke("set_catalog_cache", {
    brand: night.slug,
    etag: menu.version,
    payload: JSON.stringify(menu),
  });
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await sell(venue, { shakshuka: 1 });
  await sell(venue, { shakshuka: 2 }, { brand: night.slug });

  await showTab(page, "Sales");
  const items = card(page, "2 items");
  await expect(items.getByRole("button", { name: /Shakshuka/ }).first()).toContainText("Night Kitchen");
  await expect(items.getByRole("button", { name: /Shakshuka/ }).last()).toContainText("Café Aurora");
  await shots(page, "reports-sales-brands");
  await choose(page, "Brand", "Night Kitchen");
  await expect(card(page, "1 item")).toContainText("2 sold · €19.60");

  await showTab(page, "Trends");
  await expect(tile(page, "Gross revenue")).toContainText("€29.40");
  await choose(page, "Brand", "Night Kitchen");
  await expect(tile(page, "Gross revenue")).toContainText("€19.60filtered");
  await expect(tile(page, "Orders")).toContainText("2");
});

test("sales show the cost and margin of the costed lines, less what came back, to those who may see costs", async ({
  page,
  venue,
}) => {
  await venue.configure({ "inventory.enabled": true, "costing.enabled": true });
  await venue.submit("inventory.track", { brand: "house", catalogItemId: "espresso" });
  const units = await venue.invoke<{ id: string }[]>("inventory_stock");
  const lines = units.map(({ id }) => ({ stockUnitId: id, qtyMilli: 10000, unitCostMinor: 60 }));
  await venue.submit("inventory.receive", { lines, reference: "DN-1" });
  await venue.submit("register.open", { openingFloatMinor: 0 });
  const orderId = await sell(venue, { espresso: 2, "carrot-cake": 1 });
  await sell(venue, { espresso: 1 }, { takeaway: true });
  const sale = await venue.invoke<OrderView>("get_order", { orderId });
  const espresso = sale.items.find(({ catalogItemId }) => catalogItemId === "espresso");
  await venue.submit("return.apply", {
    orderId,
    lines: [{ orderItemId: espresso?.id ?? "", qtyMilli: 1000, restock: true }],
    refunds: sale.tenders.map(({ id }) => ({ originalTenderId: id, amountMinor: 180 })),
    reason: "Cold",
  });
  await signIn(page, venue, "owner", "/reports");

  await showTab(page, "Sales");
  const items = card(page, "2 items");
  await expect(items).toContainText("4 sold · €9.90");
  await expect(items).toContainText("€1.80 of goods came back in this range");
  // Three espressos at 60 cents, one of them back on the shelf; €3.60 of them kept is €3.19 without 13% VAT.
  await expect(items).toContainText(
    "Cost of sales €1.20 on 2 costed lines, against €3.19 net — gross margin €1.99 (62.4%)",
  );
  await expect(items).toContainText("1 line was sold without a cost and is not in the margin.");
  await shots(page, "reports-sales-costs");
  const row = items.getByRole("button", { name: /Espresso/ });
  await expect(row).toContainText("−1 returned (€1.80) · margin 62.4% ×3 (2 · 1)€5.40");
  await expect(row.locator('[title="Takeaway · ×1 · €1.80"]')).toHaveCount(1);
  await expect(items.getByRole("button", { name: /Carrot cake/ })).toContainText("no cost ×1€4.50");

  // A manager who reads reports but not costs sees the sales alone.
  const roles = Object.entries(DEMO_STAFF).map(([role, { label, bundle }]) =>
    role === "manager"
      ? { role, label, bundle: null, grants: ["order.write", "reports.read"] }
      : { role, label, bundle, grants: [] },
  );
  await venue.invoke("set_roles", { entries: roles, defaultBundle: "standard", actorStaffId: venue.staffId });
  await signIn(page, venue, "manager", "/reports");
  await showTab(page, "Sales");
  await expect(items).toContainText("€1.80 of goods came back in this range");
  await expect(row).toContainText("−1 returned (€1.80) ×3 (2 · 1)€5.40");
  await expect(items).not.toContainText("Cost of sales");
  await expect(items.getByRole("button", { name: /Carrot cake/ })).toHaveText("Carrot cake ×1€4.50");
});

test("a platform's orders are narrowed apart from the venue's own, and the charges stay out of a filtered trend", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", "/reports");
  const cover = { id: "cover", label: "Cover", kind: "charge", basis: "fixed_per_guest", amountMinor: 150 };
  await venue.configure({ charges: [{ ...cover, channels: ["dine_in"] }] });
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await sell(venue, { shakshuka: 1 });
  await sell(venue, { espresso: 1 }, { takeaway: true });
  const wolt = { externalOrderId: "wolt-1" };
  await receiveDelivery(venue, {
    ...wolt,
    ...{ paymentType: "prepaid", customerName: "Nino", totalMinor: 440 },
    items: [{ externalId: "1", name: "Espresso", qty: 2, unitPriceMinor: 220, modifiers: [] }],
  });
  await venue.submit("external_order.accept", wolt);

  await showTab(page, "Sales");
  // The platform's espresso is not matched to the catalog, so it is an item of its own.
  await expect(card(page, "3 items")).toContainText("4 sold · €16.00");
  await choose(page, "Platform", "Wolt");
  await expect(card(page, "1 item")).toContainText("2 sold · €4.40");
  await choose(page, "Platform", "Own orders (no platform)");
  await expect(card(page, "2 items")).toContainText("2 sold · €11.60");
  await shots(page, "reports-sales-platforms");
  await choose(page, "Section", "Coffee");
  await expect(card(page, "1 item")).toContainText("Sections come from the catalog as it stands today");

  await showTab(page, "Trends");
  await expect(tile(page, "Charges")).toContainText("€3.00");
  const byDay = card(page, "Revenue by day");
  await expect(byDay.getByText("Charges", { exact: true })).toBeVisible();
  await shots(page, "reports-trends-charges");
  await choose(page, "Platform", "Wolt");
  await expect(tile(page, "Gross revenue")).toContainText("€4.40filtered");
  await expect(tile(page, "Charges")).toContainText("€3.00");
  await expect(byDay.getByText("Charges", { exact: true })).toHaveCount(0);
  await expect(byDay).toContainText("The venue’s automatic charges are left out here");
});
