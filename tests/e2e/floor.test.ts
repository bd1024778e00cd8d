import type { Locator, Page } from "@playwright/test";
import { press, saveSettingsPage } from "./support/controls.ts";
import { type DemoVenue, expect, shots, signIn, test } from "./support/index.ts";
import { button, ordersOf, Till } from "./support/till.ts";

const sheetOf = (page: Page) => page.locator("[data-slot=floor-canvas]");
const tableOn = (page: Page, name: string) => sheetOf(page).getByRole("button", { name, exact: true });

async function centreOf(target: Locator) {
  const { x, y, width, height } = (await target.boundingBox()) ?? { x: 0, y: 0, width: 0, height: 0 };
  return { x: x + width / 2, y: y + height / 2, width };
}

function seat(venue: DemoVenue, tableId: string, guestCount: number) {
  const order = { orderType: "dine_in", channel: "dine_in", brand: "house" } as const;
  return venue.submit("order.open", { ...order, tableId, guestCount });
}

test("a party is seated, moved, resumed from the till's map, and its empty order removed", async ({
  page,
  venue,
}) => {
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await seat(venue, "5", 2);
  await seat(venue, "5", 3);
  await signIn(page, venue, "waiter", "/floor");
  const till = new Till(page);

  await tableOn(page, "2").click();
  await button(till.dialog, "3 guests").click();
  await expect(till.order.getByRole("heading")).toContainText("Table 2");

  await page.getByRole("link", { name: "Floor" }).click();
  await expect(button(page, "Hall")).toContainText("2/6");
  await expect(tableOn(page, "2")).toContainText("3/4");
  await expect(tableOn(page, "5").getByLabel("More guests than seats")).toBeVisible();
  await shots(page, "floor");

  await tableOn(page, "2").click();
  await shots(page, "floor-sheet");
  await press(till.dialog, "Move");
  await button(page, "Terrace").click();
  await tableOn(page, "12").click();
  await expect(button(page, "Terrace")).toContainText("1/3");

  await page.goBack();
  await button(page, "New order").click();
  await press(till.dialog, "Floor map");
  await shots(page, "floor-picker");
  await tableOn(page, "12").click();
  await expect(till.order.getByRole("heading")).toContainText("Table 12");

  await page.getByRole("link", { name: "Floor" }).click();
  await tableOn(page, "12").click();
  await press(till.dialog, "Remove empty");
  await expect(button(page, "Terrace")).toContainText("0/3");
  expect(await ordersOf(venue)).toHaveLength(3);
});

test("the wheel and a pinch zoom about the spot under them", async ({ page, venue }) => {
  await signIn(page, venue, "waiter", "/floor");
  await tableOn(page, "4").hover();
  const before = await centreOf(tableOn(page, "4"));
  await page.keyboard.down("Control");
  await page.mouse.wheel(0, -400);
  await page.keyboard.up("Control");
  await expect(page.getByRole("group", { name: "Zoom" })).toContainText("200%");
  const after = await centreOf(tableOn(page, "4"));
  expect(Math.hypot(after.x - before.x, after.y - before.y)).toBeLessThan(3);

  const touch = await page.context().newCDPSession(page);
  const fingers = (spread: number) =>
    [-spread, spread].map((offset, id) => ({ id, x: after.x + offset, y: after.y }));
  await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(100) });
  await touch.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers(125) });
  await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await expect(page.getByRole("group", { name: "Zoom" })).toContainText("250%");
});

test("a plan is drawn, partly undone, refused with a repeated id, and saved", async ({ page, venue }) => {
  await signIn(page, venue, "owner", "/settings/floor");
  await press(page, "Bar");
  const unit = (await centreOf(sheetOf(page))).width / 100;

  async function drag(target: Locator, across: number, down: number) {
    const { x, y } = await centreOf(target);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + across * unit, y + down * unit, { steps: 4 });
    await page.mouse.up();
  }

  await drag(tableOn(page, "Bar 10"), -60.1, 32);
  await drag(page.getByTitle("Drag to resize"), 6, 0);
  await drag(page.getByTitle("Drag to turn"), 30, 6);
  await page.keyboard.press("Shift+ArrowDown");
  await page.keyboard.press("Control+z");
  await press(page, "Green");
  await shots(page, "floor-editor");

  await page.getByLabel("Table id").fill("1");
  await expect(page.getByText("table ids must be unique")).toBeVisible();
  await press(page, "Undo");
  await press(page, "Decor");
  await page.getByRole("menuitem", { name: "Wall" }).click();
  await press(page, "Deselect");
  await saveSettingsPage(page);
  await shots(page, "floor-editor-zone");

  const stored = async (key: string) => JSON.parse(await venue.invoke<string>("get_venue_config", { key }));
  expect((await stored("tables")).at(-1)).toMatchObject({
    id: "t-10",
    shape: "counter",
    x: 20,
    y: 34,
    w: 24,
    h: 6,
    rotation: 90,
    color: "#15803d",
  });
  expect(await stored("floorDecor")).toMatchObject([{ zone: "hall", fill: "solid", w: 24, h: 1.5 }]);
});
