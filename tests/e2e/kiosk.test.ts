import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { Locator, Page } from "@playwright/test";
import type { OrderListRow, OrderView } from "@/native/bindings.gen";
import { ROOT } from "./support/host.ts";
import {
  DEMO_MENU,
  type DemoVenue,
  expect,
  open,
  openNetwork,
  type PairedDevice,
  pairingCode,
  shots,
  signIn,
  test,
} from "./support/index.ts";
import { pictureTheMenu } from "./support/menu-pictures.ts";
import { listeningPrinter, networkPrinter } from "./support/printers.ts";
import { ringUp } from "./support/sales.ts";
import { wordsOf } from "./support/texts.ts";

const KIOSK_SIZES = [
  { name: "portrait", width: 1080, height: 1920 },
  { name: "landscape", width: 1920, height: 1080 },
  { name: "phone", width: 390, height: 844 },
];

/** The kiosk's own panels, light and dark, besides the usual pictures. */
async function kioskShots(page: Page, name: string) {
  await shots(page, name);
  if (!process.env.SHOTS) return;
  const size = page.viewportSize();
  for (const { name: panel, width, height } of KIOSK_SIZES) {
    await page.setViewportSize({ width, height });
    for (const colorScheme of ["light", "dark"] as const) {
      await page.emulateMedia({ colorScheme });
      await page.waitForTimeout(200);
      await page.screenshot({ path: join(ROOT, ".cache/shots", `${name}-${panel}-${colorScheme}.png`) });
    }
  }
  await page.emulateMedia({ colorScheme: "light" });
  if (size) await page.setViewportSize(size);
}

const kioskPart = (within: Page | Locator, part: string) => within.locator(`[data-kiosk="${part}"]`);

/** A guest's whole order, from the idle screen to the number: one cappuccino, large, to take away. */
async function orderCappuccino(page: Page, picture?: string) {
  await page.getByRole("button", { name: "Start your order" }).click();
  await page.getByRole("button", { name: "Take away" }).click();
  await kioskPart(page, "category-tile").filter({ hasText: "Coffee" }).click();
  await kioskPart(page, "item-tile").filter({ hasText: "Cappuccino" }).click();
  const sheet = kioskPart(page, "sheet");
  await sheet.getByRole("button", { name: /Large/ }).click();
  await expect(kioskPart(page, "sheet-add")).toContainText("€3.80");
  await kioskPart(page, "sheet-add").click();
  await expect(kioskPart(page, "basket")).toContainText("1 item");
  await kioskPart(page, "basket-review").click();
  await expect(kioskPart(page, "cart-line")).toContainText("+ Large");
  if (picture) await kioskShots(page, picture);
  await kioskPart(page, "confirm").click();
}

async function kioskVenue(
  venue: DemoVenue,
  pair: (role: "kiosk" | "terminal", name?: string) => Promise<PairedDevice>,
) {
  await venue.configure({
    "kiosk.enabled": "true",
    "customers.enabled": "true",
    "inventory.enabled": "true",
    "costing.enabled": "true",
  });
  const terminal = await pair("terminal", "Counter");
  const first = await pair("kiosk", "Kiosk by the door");
  const second = await pair("kiosk", "Kiosk by the stairs");
  return { terminal, first, second };
}

test("a guest orders at a kiosk and takes a number to the counter, where the terminal sees the order", async ({
  page,
  context,
  venue,
  pair,
}) => {
  const { terminal, first, second } = await kioskVenue(venue, pair);
  const printer = await listeningPrinter();
  await venue.configure({
    printers: [
      {
        ...networkPrinter("kiosk-slip", "Kiosk slip", printer.port, ["receipt"]),
        ownerDeviceId: first.deviceId,
      },
    ],
  });

  await pictureTheMenu(page, venue);
  await open(page, first);
  await expect(kioskPart(page, "screen")).toHaveAttribute("data-phase", "idle");
  await expect(kioskPart(page, "idle-line")).toHaveText("Order here");
  await kioskShots(page, "kiosk-idle");

  await page.getByRole("button", { name: "Start your order" }).click();
  await expect(page.getByText("Eating in or taking away?")).toBeVisible();
  await kioskShots(page, "kiosk-order-type");
  await page.getByRole("button", { name: "Take away" }).click();
  await expect(kioskPart(page, "screen")).toHaveAttribute("data-phase", "catalog");
  // Age-restricted items are sold at the counter only, and their category says so.
  await kioskShots(page, "kiosk-menu");
  await kioskPart(page, "category-tile").filter({ hasText: "Coffee" }).click();
  await kioskShots(page, "kiosk-category");
  await kioskPart(page, "item-tile").filter({ hasText: "Cappuccino" }).click();
  await kioskShots(page, "kiosk-sheet");
  await kioskPart(page, "sheet").getByRole("button", { name: "Back" }).click();

  // Start over with an empty basket goes straight back to the idle screen.
  await page.getByRole("button", { name: "Start over" }).click();
  await expect(kioskPart(page, "screen")).toHaveAttribute("data-phase", "idle");
  await orderCappuccino(page, "kiosk-cart");

  await expect(kioskPart(page, "screen")).toHaveAttribute("data-phase", "placed");
  const number = page.getByRole("status", { name: "Your order number" });
  await expect(number).toHaveText(/^\d+$/);
  await expect(page.getByText("To pay")).toBeVisible();
  await expect(page.getByText("Take your slip from the printer")).toBeVisible();
  await kioskShots(page, "kiosk-number");
  await expect.poll(() => printer.jobs.length).toBe(1);
  expect(printer.jobs[0]?.toString("latin1")).toContain(await number.innerText());

  // The terminal has it, opened by the kiosk with the kiosk's price, and nobody's name on it.
  const [row] = await terminal.invoke<OrderListRow[]>("list_orders", { businessDate: null, openOnly: true });
  expect(String(row?.orderNumber)).toBe(await number.innerText());
  const order = await terminal.invoke<OrderView>("get_order", { orderId: row?.id });
  expect(order).toMatchObject({ orderType: "take_away", tableId: null, tabName: null, totalMinor: 380 });
  expect(order.items).toEqual([expect.objectContaining({ catalogItemId: "cappuccino", qty: 1 })]);

  await page.getByRole("button", { name: "Done" }).click();
  await expect(kioskPart(page, "screen")).toHaveAttribute("data-phase", "idle");

  // A pause from the counter sends the guest at the other kiosk to the counter, basket and all.
  const other = await context.newPage();
  await open(other, second);
  await other.getByRole("button", { name: "Start your order" }).click();
  await other.getByRole("button", { name: "Eat in" }).click();
  await kioskPart(other, "category-tile").first().click();
  await kioskPart(other, "item-tile").first().click();
  await kioskPart(other, "sheet-add").click();
  await terminal.submit("kiosk.pause", {});
  await expect(other.getByText("Please order at the counter")).toBeVisible();
  await expect(kioskPart(other, "screen")).toHaveAttribute("data-phase", "counter");
  await kioskShots(other, "kiosk-counter");
  await terminal.submit("kiosk.resume", {});
  await expect(kioskPart(other, "screen")).toHaveAttribute("data-phase", "idle");
  await other.getByRole("button", { name: "Start your order" }).click();
  await other.getByRole("button", { name: "Eat in" }).click();
  await expect(kioskPart(other, "basket")).toContainText("Your order is empty");
  await printer.server.close();
});

test("what a kiosk's screens read holds no cost, no customer and no PIN", async ({ page, venue, pair }) => {
  const { terminal, first, second } = await kioskVenue(venue, pair);
  const guest = {
    kind: "individual",
    displayName: "Zelda Quintero",
    phone: "+351 912 345 678",
    note: "Prefers the corner table",
  };
  await terminal.submit("register.open", { openingFloatMinor: 0 });
  const created = await terminal.submit("customer.create", { fields: guest });
  const customerId =
    created.events[0]?.payload && (created.events[0].payload as { customerId: string }).customerId;
  await ringUp(terminal, {
    items: { "flat-white": 2, "house-burger": 1, fries: 1 },
    customerId,
    paidBy: "card",
  });

  const answers: string[] = [];
  page.on("response", async (response) => {
    if (response.url().includes("/invoke/")) answers.push(await response.text().catch(() => ""));
  });
  await open(page, first);
  await orderCappuccino(page);
  await expect(page.getByText("To pay")).toBeVisible();

  const read = answers.join("\n");
  expect(read).toContain("Cappuccino");
  for (const secret of [guest.displayName, guest.phone, guest.note])
    expect(read, secret).not.toContain(secret);
  for (const { pinProof } of Object.values(venue.staff)) expect(read).not.toContain(pinProof);
  // Nor any field of what the venue pays for its goods, or of a PIN, whatever it is called.
  const keys = new Set<string>();
  const walk = (value: unknown): void => {
    if (Array.isArray(value)) value.forEach(walk);
    else if (value && typeof value === "object")
      for (const [key, inner] of Object.entries(value)) {
        keys.add(key);
        walk(typeof inner === "string" && /^[[{]/.test(inner) ? JSON.parse(inner) : inner);
      }
  };
  for (const answer of answers) walk(JSON.parse(answer || "null"));
  expect([...keys].filter((key) => /cost|pin/i.test(key))).toEqual([]);

  // Nor does anything either kiosk keeps on its disk: its database, its log, its caches. The master's own disk
  // shows that such a search finds what is there.
  expect(keptBytes(venue.dataDir)).toContain(guest.displayName);
  for (const kiosk of [first, second]) {
    const kept = keptBytes(kiosk.dataDir);
    for (const secret of [guest.displayName, guest.phone, guest.note, "House burger"])
      expect(kept.includes(secret), `${secret} on a kiosk`).toBe(secret === "House burger");
    for (const { pinProof } of Object.values(venue.staff)) expect(kept.includes(pinProof)).toBe(false);
    expect(kept.match(/"(costMinor|cost_minor|unitCostMinor|pinHash|pin_hash)"/g) ?? []).toEqual([]);
  }
});

/** Every file below a device's data folder, read as one text. */
function keptBytes(folder: string): string {
  return readdirSync(folder, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => readFileSync(join(entry.parentPath, entry.name)).toString("latin1"))
    .join("\n");
}

/** Five taps in the top corner, as staff open the kiosk's own menu. */
async function tapCorner(page: Page, taps = 5) {
  for (let tap = 0; tap < taps; tap += 1) await page.mouse.click(30, 30);
}

test("staff open a kiosk's own menu with the code, and every use of it is recorded on the master", async ({
  page,
  venue,
  pair,
}) => {
  const { first } = await kioskVenue(venue, pair);
  const printer = await listeningPrinter();
  await venue.configure({
    printers: [
      {
        ...networkPrinter("kiosk-slip", "Kiosk slip", printer.port, ["receipt"]),
        ownerDeviceId: first.deviceId,
      },
    ],
  });
  await venue.invoke("set_kiosk_maintenance_code", { actorStaffId: venue.staffId, code: "246810" });
  await open(page, first);
  await expect(kioskPart(page, "screen")).toHaveAttribute("data-phase", "idle");

  // Four taps and one elsewhere open nothing.
  await tapCorner(page, 4);
  await page.mouse.click(400, 400);
  await tapCorner(page, 1);
  await expect(page.getByText("Staff only")).toHaveCount(0);

  await tapCorner(page);
  const pad = page.getByText("Staff only");
  await expect(pad).toBeVisible();
  for (const digit of "1357") await page.getByRole("button", { name: digit, exact: true }).click();
  await page.getByRole("button", { name: "Enter" }).click();
  await expect(page.getByText("That is not the code.")).toBeVisible();
  await kioskShots(page, "kiosk-door-pad");
  for (const digit of "246810") await page.getByRole("button", { name: digit, exact: true }).click();
  await page.getByRole("button", { name: "Enter" }).click();

  await expect(page.getByRole("heading", { name: "Kiosk maintenance" })).toBeVisible();
  await expect(page.getByText("Kiosk by the door")).toBeVisible();
  await expect(page.getByText("Connected to the master")).toBeVisible();
  await page.getByRole("button", { name: "Test the printer" }).click();
  await expect(page.getByText("A test page was sent to this kiosk's printer.")).toBeVisible();
  await expect.poll(() => printer.jobs.length).toBe(1);
  await kioskShots(page, "kiosk-door-menu");

  await page.getByRole("button", { name: "Back to ordering" }).click();
  await expect(page.getByRole("heading", { name: "Kiosk maintenance" })).toHaveCount(0);
  await expect
    .poll(
      async () =>
        (await venue.invoke<{ deviceId: string; action: string }[]>("get_kiosk_maintenance_latest"))[0],
    )
    .toMatchObject({ deviceId: first.deviceId, action: "back_to_ordering" });
  const log = await venue.invoke<{ type: string; payload: { action: string } }[]>("list_events", {
    afterSeq: 0,
  });
  expect(log.filter(({ type }) => type === "kiosk.maintenance").map(({ payload }) => payload.action)).toEqual(
    ["unlocked", "tested_printer", "back_to_ordering"],
  );
  await printer.server.close();
});

test("the guest screens pass the floor check in the built-in skin, at both panel sizes and in both themes", async ({
  page,
  venue,
  sources,
}) => {
  await signIn(page, venue, "owner", "/", sources);
  await expect(page.getByRole("navigation").first()).toBeVisible();
  const findings = await page.evaluate(async () => {
    const skins = await import("/src/parts/kiosk-skin/floor-walk.ts" as string);
    const { defaultLook } = await import("/src/parts/kiosk-skin/look.tsx" as string);
    return skins.runFloorCheck([defaultLook(false), defaultLook(true)], defaultLook(false));
  });
  expect(findings).toEqual([]);
});

test("a new device joins the venue as a kiosk and shows the guest screen at once", async ({
  page,
  venue,
  startHost,
}) => {
  await venue.configure({ "kiosk.enabled": "true" });
  const masterUrl = await openNetwork(venue);
  const device = await startHost();
  await page.route("**/invoke/discover_masters", (route) =>
    route.fulfill({ json: { status: "ok", data: [] } }),
  );
  await open(page, device);
  await page.getByRole("button", { name: /^Join/ }).click();
  await page.getByLabel("Master's address").fill(new URL(masterUrl).host);
  await page.getByRole("button", { name: "Continue" }).click();
  await page.getByRole("radio", { name: /^Kiosk/ }).click();
  await page.getByLabel("Pairing code").fill(await pairingCode(venue));
  await page.getByLabel("Name of this device").fill("Kiosk by the window");
  await page.getByRole("button", { name: "Join the venue" }).click();

  await expect(kioskPart(page, "screen")).toHaveAttribute("data-phase", "idle");
  expect(await device.invoke("get_device_profile")).toMatchObject({
    role: "kiosk",
    deviceName: "Kiosk by the window",
  });
});

test("a kiosk outside its hours says when it opens, and a guest with too many unpaid orders is sent to pay first", async ({
  page,
  venue,
  pair,
}) => {
  const { first } = await kioskVenue(venue, pair);
  await venue.configure({ "kiosk.maxOpenUnpaid": "1" });
  await open(page, first);
  await orderCappuccino(page);
  await page.getByRole("button", { name: "Done" }).click();

  // The first order is not paid yet: the second is refused, and the guest keeps the basket to pay at the counter.
  await orderCappuccino(page);
  await expect(page.getByText("Please pay for your earlier orders at the counter first")).toBeVisible();
  await expect(kioskPart(page, "screen")).toHaveAttribute("data-phase", "refused");
  await kioskShots(page, "kiosk-refused");
  await page.getByRole("button", { name: "Back to my order" }).click();
  await expect(kioskPart(page, "basket")).toContainText("1 item");

  // Every day the kiosk opens two hours from now.
  const clock = new Date();
  const minute = clock.getHours() * 60 + clock.getMinutes();
  const at = (offset: number) => {
    const wanted = (minute + offset) % 1440;
    return `${String(Math.floor(wanted / 60)).padStart(2, "0")}:${String(wanted % 60).padStart(2, "0")}`;
  };
  const hours = [0, 1, 2, 3, 4, 5, 6].map((day) => ({ day, open: at(120), close: at(180) }));
  await venue.configure({ "kiosk.hours": hours });
  await page.getByRole("button", { name: "Start over" }).click();
  await page.getByRole("button", { name: "Clear my order" }).click();
  await expect(kioskPart(page, "screen")).toHaveAttribute("data-phase", "closed");
  await expect(kioskPart(page, "idle-line")).toHaveText(
    new RegExp(`^Ordering here opens (tomorrow )?at ${at(120)}$`),
  );
  await kioskShots(page, "kiosk-closed");
});

test("an abandoned basket is cleared after a countdown, and the code pad left alone closes by itself", async ({
  page,
  venue,
  pair,
}) => {
  const { first } = await kioskVenue(venue, pair);
  await venue.configure({ "kiosk.idleSeconds": "30", "kiosk.idleWarning": { enabled: true, seconds: 10 } });
  await page.clock.install();
  await open(page, first);
  await page.getByRole("button", { name: "Start your order" }).click();
  await page.getByRole("button", { name: "Eat in" }).click();
  await kioskPart(page, "category-tile").first().click();
  await kioskPart(page, "item-tile").first().click();
  await kioskPart(page, "sheet-add").click();

  await page.clock.runFor(19_000);
  await expect(page.getByText("Still ordering?")).toHaveCount(0);
  await page.clock.runFor(2_000);
  await expect(page.getByText(/^Your basket clears in (9|10) seconds\.$/)).toBeVisible();
  await kioskShots(page, "kiosk-still-ordering");
  await page.getByRole("button", { name: "Keep ordering" }).click();
  await expect(page.getByText("Still ordering?")).toHaveCount(0);
  await page.clock.runFor(25_000);
  await expect(page.getByText(/Your basket clears in \d seconds?\./)).toBeVisible();
  await page.clock.runFor(6_000);
  await expect(kioskPart(page, "screen")).toHaveAttribute("data-phase", "idle");

  for (let tap = 0; tap < 5; tap += 1) await page.mouse.click(20, 20);
  await expect(page.getByText("Staff only")).toBeVisible();
  await page.clock.runFor(11_000);
  await expect(page.getByText("Staff only")).toHaveCount(0);
  const log = await venue.invoke<{ type: string }[]>("list_events", { afterSeq: 0 });
  expect(log.filter(({ type }) => type === "kiosk.maintenance")).toEqual([]);
});

test("what staff did at a kiosk while the master was away reaches it once the kiosk is live again", async ({
  page,
  venue,
  pair,
}) => {
  const { first } = await kioskVenue(venue, pair);
  await venue.invoke("set_kiosk_maintenance_code", { actorStaffId: venue.staffId, code: "246810" });
  await open(page, first);
  await expect(kioskPart(page, "screen")).toHaveAttribute("data-phase", "idle");
  await tapCorner(page);
  for (const digit of "246810") await page.getByRole("button", { name: digit, exact: true }).click();
  await page.getByRole("button", { name: "Enter" }).click();
  await expect(page.getByRole("heading", { name: "Kiosk maintenance" })).toBeVisible();

  await venue.stop();
  await expect(page.getByText("Not connected to the master")).toBeVisible({ timeout: 20_000 });
  await page.getByRole("button", { name: "Leave kiosk mode" }).click();
  await expect(page.getByText("Kiosk mode is off on this device.", { exact: false })).toBeVisible();
  await kioskShots(page, "kiosk-door-left");
  await page.getByRole("button", { name: "Back to ordering" }).click();
  await expect
    .poll(() =>
      page.evaluate(() => JSON.parse(localStorage.getItem("tessaron.kiosk.maintenancePending") ?? "[]")),
    )
    .toEqual([
      expect.objectContaining({ action: "left_kiosk_mode" }),
      expect.objectContaining({ action: "back_to_ordering" }),
    ]);

  await venue.start();
  await expect
    .poll(
      async () =>
        (await venue.invoke<{ type: string; payload: { action: string } }[]>("list_events", { afterSeq: 0 }))
          .filter(({ type }) => type === "kiosk.maintenance")
          .map(({ payload }) => payload.action),
      { timeout: 30_000 },
    )
    .toEqual(["unlocked", "left_kiosk_mode", "back_to_ordering"]);
  await expect
    .poll(() => page.evaluate(() => localStorage.getItem("tessaron.kiosk.maintenancePending")))
    .toBeNull();
});

test("a kiosk suggests something after an item and at checkout, once each, and then places the order", async ({
  page,
  venue,
  pair,
}) => {
  const { first } = await kioskVenue(venue, pair);
  await venue.configure({
    "kiosk.orderTypes": ["take_away"],
    "kiosk.collections": [
      { id: "hot", title: { "en-US": "Hot drinks" }, items: ["house/cappuccino", "house/latte"] },
    ],
    "kiosk.suggestions": [
      { timing: "after_add", whenCategory: "collection:hot", offer: ["house/orange-juice"], title: {} },
      { timing: "checkout", whenCategory: "house/coffee", offer: ["house/cappuccino"], title: {} },
      {
        timing: "checkout",
        whenCategory: "house/coffee",
        offer: ["house/croissant", "house/pastel-de-nata"],
        title: { "en-US": "A pastry with that?" },
      },
    ],
  });
  await open(page, first);
  await page.getByRole("button", { name: "Start your order" }).click();
  // Only take-away is sold here, so nobody is asked.
  await expect(kioskPart(page, "screen")).toHaveAttribute("data-phase", "catalog");
  await kioskPart(page, "category-tile").filter({ hasText: "Coffee" }).click();
  await kioskPart(page, "item-tile").filter({ hasText: "Cappuccino" }).click();
  await kioskPart(page, "sheet-add").click();
  // The item is in a collection that a rule names, so something goes with it; the guest carries on.
  await expect(
    kioskPart(page, "suggestion").getByRole("heading", { name: "Anything to go with it?" }),
  ).toBeVisible();
  await expect(kioskPart(page, "suggestion")).toContainText("Orange juice");
  await page.getByRole("button", { name: "Continue ordering" }).click();
  await kioskPart(page, "basket-review").click();
  await kioskPart(page, "confirm").click();

  // The first rule offers only what is already in the basket, so the second speaks.
  const suggestion = kioskPart(page, "suggestion");
  await expect(suggestion.getByRole("heading", { name: "A pastry with that?" })).toBeVisible();
  await expect(kioskPart(suggestion, "item-tile")).toHaveCount(2);
  await kioskShots(page, "kiosk-suggestion");
  await kioskPart(suggestion, "item-tile").filter({ hasText: "Croissant" }).click();
  await kioskPart(page, "sheet-add").click();
  await expect(kioskPart(page, "cart-line")).toHaveCount(2);
  await kioskPart(page, "confirm").click();

  await expect(kioskPart(page, "screen")).toHaveAttribute("data-phase", "placed");
  const [row] = await venue.invoke<OrderListRow[]>("list_orders", { businessDate: null, openOnly: true });
  const order = await venue.invoke<OrderView>("get_order", { orderId: row?.id });
  expect(order.items.map(({ catalogItemId }) => catalogItemId)).toEqual(["cappuccino", "croissant"]);
});

test("a kiosk of two languages lets the guest choose, speaks the venue's first language until then, and draws at its own scale", async ({
  page,
  venue,
  pair,
}) => {
  const { first } = await kioskVenue(venue, pair);
  await venue.configure({
    "catalog.languages": ["en-US", "pt-PT"],
    "kiosk.firstLanguage": "pt-PT",
    "kiosk.attractText": { "en-US": "Order here, skip the queue", "pt-PT": "Peça aqui, sem fila" },
  });
  await open(page, first);
  await expect(kioskPart(page, "idle-line")).toHaveText("Peça aqui, sem fila");
  await expect(page.getByText("Choose your language")).toBeVisible();
  await expect(kioskPart(page, "language")).toHaveText(["English", "Português"]);
  await kioskShots(page, "kiosk-languages");

  await kioskPart(page, "language").filter({ hasText: "English" }).click();
  await page.getByRole("button", { name: "Eat in" }).click();
  await page.getByRole("button", { name: "English" }).click();
  await expect(kioskPart(page, "language-picker").getByRole("button", { name: "English" })).toHaveAttribute(
    "aria-pressed",
    "true",
  );
  await kioskPart(page, "language-picker").getByRole("button", { name: "Português" }).click();
  await expect(kioskPart(page, "header").getByRole("button", { name: "Português" })).toBeVisible();

  // This kiosk draws at its own scale, the others at the venue's; targets keep their real size.
  await venue.configure({ "kiosk.displayScale": { percent: 90, devices: { [first.deviceId]: 125 } } });
  await expect(kioskPart(page, "screen")).toHaveCSS("transform", "matrix(1.25, 0, 0, 1.25, 0, 0)");
  const targetFloor = () =>
    kioskPart(page, "screen").evaluate((screen) => screen.style.getPropertyValue("--kiosk-target-min"));
  expect(await targetFloor()).toBe("35.2px");
  // A scale that is not one of the offered ones reads as 100.
  await venue.configure({ "kiosk.displayScale": { percent: 80, devices: {} } });
  await expect(kioskPart(page, "screen")).toHaveCSS("transform", "none");
  expect(await targetFloor()).toBe("44px");
});

test("a kiosk of one language speaks it from its first screen on, whatever its staff speak", async ({
  page,
  venue,
  pair,
}) => {
  const { first } = await kioskVenue(venue, pair);
  await venue.configure({ "catalog.languages": ["pt-PT"] });
  await open(page, first);
  const portuguese = wordsOf("pt");
  await page.getByRole("button", { name: portuguese("tessaron.kiosk.start") }).click();
  await expect(page.getByRole("button", { name: portuguese("tessaron.kiosk.take_away") })).toBeVisible();
});

test("a take-away basket brings its cups, which the order gets after the lines", async ({
  page,
  venue,
  pair,
}) => {
  const { first } = await kioskVenue(venue, pair);
  const menu = structuredClone(DEMO_MENU);
  const coffee = menu.brands[0]?.sections.find(({ id }) => id === "coffee");
  coffee?.items.push({ id: "cup", name: { en: "Paper cup" }, priceMinor: 10, packagingClass: "cup" });
  const cappuccino = coffee?.items.find(({ id }) => id === "cappuccino");
  if (cappuccino) cappuccino.packagingItems = [{ itemId: "cup", qty: 1 }];
  menu.version = "cups";
  await venue.invoke("set_catalog_cache", {
    brand: "house",
    etag: menu.version,
    payload: JSON.stringify(menu),
  });
  await venue.configure({ "packaging.enabled": "true", "kiosk.orderTypes": ["take_away"] });

  await open(page, first);
  await page.getByRole("button", { name: "Start your order" }).click();
  await kioskPart(page, "category-tile").filter({ hasText: "Coffee" }).click();
  // Packaging is never sold by itself at a kiosk.
  await expect(kioskPart(page, "item-tile").filter({ hasText: "Paper cup" })).toHaveCount(0);
  await kioskPart(page, "item-tile").filter({ hasText: "Cappuccino" }).click();
  await page.getByRole("button", { name: "One more" }).click();
  await kioskPart(page, "sheet-add").click();
  await kioskPart(page, "basket-review").click();
  const cart = kioskPart(page, "cart");
  await expect(cart.getByText("Packaging")).toBeVisible();
  await expect(cart.getByText("2× Paper cup")).toBeVisible();
  await expect(kioskPart(page, "cart-total")).toContainText("€6.60");
  await kioskPart(page, "confirm").click();

  await expect(kioskPart(page, "screen")).toHaveAttribute("data-phase", "placed");
  await expect(page.getByText("To pay")).toBeVisible();
  const [row] = await venue.invoke<OrderListRow[]>("list_orders", { businessDate: null, openOnly: true });
  const order = await venue.invoke<OrderView>("get_order", { orderId: row?.id });
  expect(order.items.map(({ catalogItemId, qty }) => [catalogItemId, qty])).toEqual([
    ["cappuccino", 2],
    ["cup", 2],
  ]);
});

test("a kiosk that reads right to left points its back arrow to the right, the way back", async ({
  page,
  venue,
  pair,
}) => {
  const { first } = await kioskVenue(venue, pair);
  await venue.configure({ locale: { uiLanguage: "he" }, "catalog.languages": ["he-IL"] });
  await open(page, first);
  const hebrew = wordsOf("he");
  await page.getByRole("button", { name: hebrew("tessaron.kiosk.start") }).click();
  await page.getByRole("button", { name: hebrew("tessaron.kiosk.take_away") }).click();
  await kioskPart(page, "category-tile").filter({ hasText: "Coffee" }).click();
  const arrow = page.getByRole("button", { name: hebrew("tessaron.kiosk.all_categories") }).locator("svg");
  // How the drawn arrow's x and y axes come out: mirrored once across, and not turned upside down.
  const axes = await arrow.evaluate((icon) => {
    const style = getComputedStyle(icon);
    const [x = 1, y = x] = style.scale === "none" ? [] : style.scale.split(" ").map(Number);
    const turned = new DOMMatrix(style.transform === "none" ? undefined : style.transform)
      .rotateSelf(style.rotate === "none" ? 0 : Number.parseFloat(style.rotate))
      .scaleSelf(x, y);
    return [Math.round(turned.a), Math.round(turned.d)];
  });
  expect(axes).toEqual([-1, 1]);
});

test("a price change on the kiosk's option tiles stays whole on one line, its sign and mark with it", async ({
  page,
  venue,
  pair,
}) => {
  await venue.configure({
    "kiosk.enabled": "true",
    locale: { currency: { symbolPosition: "after" } },
  });
  const kiosk = await pair("kiosk", "Kiosk by the door");
  await page.setViewportSize({ width: 390, height: 844 });
  await open(page, kiosk);
  await page.getByRole("button", { name: "Start your order" }).click();
  await page.getByRole("button", { name: "Take away" }).click();
  await kioskPart(page, "category-tile").filter({ hasText: "Coffee" }).click();
  await kioskPart(page, "item-tile").filter({ hasText: "Cappuccino" }).click();
  const change = kioskPart(page, "sheet").getByText(/^\+\u2060?0\.60\s€$/u);
  await expect(change.first()).toBeVisible();
  for (const each of await change.all()) {
    const lines = await each.evaluate((element) => {
      // Squeezed to nothing, as a long option's name squeezes it, it may break only where its text lets it.
      Object.assign((element as HTMLElement).style, { width: "0", minWidth: "0" });
      const range = document.createRange();
      range.selectNodeContents(element);
      return new Set([...range.getClientRects()].map(({ top }) => Math.round(top))).size;
    });
    expect(lines).toBe(1);
  }
  await kioskShots(page, "kiosk-option-change");
});
