import type { Locator, Page } from "@playwright/test";
import { press, saveSettingsPage } from "./support/controls.ts";
import { type DemoVenue, expect, shots, signIn, test } from "./support/index.ts";
import { Till } from "./support/till.ts";

const REGISTRY = [
  { id: "cam_door", providerId: "cp_lan", externalId: "door-1", name: "Front door", area: "Hall" },
  { id: "cam_bar", providerId: "cp_lan", externalId: "bar-1", name: "", quality: "low" },
];

const sheetOf = (page: Page) => page.locator("[data-slot=floor-canvas]");
const tableOn = (page: Page, name: string) => sheetOf(page).getByRole("button", { name, exact: true });
const stored = async (venue: DemoVenue, key: string) =>
  JSON.parse(await venue.invoke<string>("get_venue_config", { key }));

async function centreOf(target: Locator) {
  const { x, y, width, height } = (await target.boundingBox()) ?? { x: 0, y: 0, width: 0, height: 0 };
  return { x: x + width / 2, y: y + height / 2 };
}

/** A picture of a room, as a camera would send it. */
function drawStill(page: Page): Promise<string> {
  return page.evaluate(() => {
    const canvas = document.createElement("canvas");
    [canvas.width, canvas.height] = [640, 360];
    const context = canvas.getContext("2d") as CanvasRenderingContext2D;
    const floor = context.createLinearGradient(0, 0, 0, 360);
    floor.addColorStop(0, "#4a5568");
    floor.addColorStop(1, "#c4a484");
    context.fillStyle = floor;
    context.fillRect(0, 0, 640, 360);
    context.fillStyle = "#6b4423";
    context.fillRect(240, 210, 160, 60);
    return canvas.toDataURL("image/jpeg").split(",")[1] as string;
  });
}

test("a camera is added, moved, aimed in one undoable gesture, and saved with the plan", async ({
  page,
  venue,
}) => {
  await venue.configure({ "cameras.enabled": true, "cameras.registry": REGISTRY });
  await signIn(page, venue, "owner", "/settings/floor");
  const tool = page.getByRole("group", { name: "Cameras" });
  await expect(tool).toContainText("drag to place, then aim it with Direction");
  await press(tool, "Camera");

  const marker = page.getByRole("button", { name: "Camera cam_door" });
  const { x, y } = await centreOf(marker);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + 200, y + 150, { steps: 4 });
  await page.mouse.up();

  const direction = page.getByRole("slider", { name: /^Direction/ });
  await direction.focus();
  for (const _ of [1, 2, 3]) await page.keyboard.press("ArrowRight");
  await expect(page.getByText("Direction · 45°")).toBeVisible();
  await press(page, "Undo");
  await expect(page.getByText("Direction · 0°")).toBeVisible();
  await direction.focus();
  await page.keyboard.press("ArrowLeft");
  await expect(page.getByText("Direction · 0°")).toBeVisible();
  await page.getByRole("slider", { name: /^Angle/ }).focus();
  await page.keyboard.press("ArrowLeft");
  await shots(page, "floor-camera-editor");

  await press(tool, "Camera");
  await expect(page.getByRole("button", { name: "Camera cam_bar" })).toBeVisible();
  await press(tool, "Camera");
  await expect(page.getByRole("button", { name: "Camera unassigned" })).toBeVisible();
  await expect(page.getByText("Choose which camera it is")).toBeVisible();
  await press(page, "Remove");
  await saveSettingsPage(page);

  const cameras = await stored(venue, "cameras");
  expect(cameras).toHaveLength(2);
  expect(cameras[0]).toMatchObject({
    cameraId: "cam_door",
    zone: "hall",
    rotation: 0,
    fovDeg: 85,
    rangeUnits: 28,
  });
  expect(cameras[0].id).toMatch(/^cam_[0-9a-z]+$/);
  expect(cameras[0].x).toBeGreaterThan(10);
  expect(cameras[1]).toMatchObject({ cameraId: "cam_bar", x: 2, y: 2 });
  expect(cameras[0]).not.toHaveProperty("key");
});

test("the floor shows its cameras to whoever may watch them, and a table is looked at through the nearest that sees it", async ({
  page,
  venue,
}) => {
  // Table 2 stands at 17–27 across and 4–13 down. The camera right below it is nearest, but a wall is in its way.
  await venue.configure({
    "cameras.enabled": true,
    "cameras.registry": REGISTRY,
    floorDecor: [{ id: "w", zone: "hall", form: "rect", fill: "solid", x: 18, y: 15, w: 8, h: 1.5 }],
    cameras: [
      { id: "cam_p0", cameraId: "cam_bar", zone: "hall", x: 70, y: 40, rotation: 300, rangeUnits: 80 },
      { id: "cam_p1", cameraId: "cam_door", zone: "hall", x: 40, y: 30, rotation: 315, rangeUnits: 40 },
      { id: "cam_p2", cameraId: "cam_bar", zone: "hall", x: 22, y: 25 },
      { id: "cam_p3", cameraId: "", zone: "terrace", x: 50, y: 30 },
    ],
  });
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await venue.submit("order.open", {
    orderType: "dine_in",
    channel: "dine_in",
    brand: "house",
    tableId: "2",
  });
  await signIn(page, venue, "waiter", "/floor");
  const till = new Till(page);

  const toggle = page.getByRole("button", { name: "Show cameras" });
  await expect(toggle).toHaveText("3");
  await expect(page.getByRole("button", { name: "Camera cam_door" })).toBeVisible();
  await shots(page, "floor-cameras");
  await toggle.click();
  await expect(page.getByRole("button", { name: "Camera cam_door" })).toHaveCount(0);
  await page.reload();
  await expect(toggle).toHaveAttribute("aria-pressed", "false");
  await toggle.click();

  await page.getByRole("button", { name: "Terrace" }).click();
  await expect(toggle).toHaveText("1");
  await page.getByRole("button", { name: "Camera unassigned" }).click();
  await expect(till.dialog.getByRole("heading", { name: "Camera" })).toBeVisible();
  await expect(till.dialog).toContainText("This placement is not bound to a camera yet.");
  await expect(till.dialog.getByRole("button", { name: "Refresh" })).toHaveCount(0);
  await press(till.dialog, "Close");
  await page.getByRole("button", { name: "Hall" }).click();

  await page.getByRole("button", { name: "Camera cam_door" }).click();
  await expect(till.dialog.getByRole("heading", { name: "Front door" })).toBeVisible();
  await expect(till.dialog).toContainText("Stills, not video — live video arrives with the restreamer.");
  await press(till.dialog, "Close");

  const still = await drawStill(page);
  await venue.invoke("camera_frame_publish", {
    key: "cam_door",
    contentType: "image/jpeg",
    bodyBase64: still,
  });
  await tableOn(page, "2").click();
  await press(till.dialog, "Look at this table");
  await expect(till.dialog.getByRole("heading", { name: "Front door" })).toBeVisible();
  await expect(till.dialog).toContainText(/Updating about once a second · \ds old/);
  await expect(till.dialog.getByRole("img", { name: "Front door" })).toBeVisible();
  await shots(page, "floor-camera-dialog");
  await press(till.dialog, "Full screen");
  await expect(page.getByRole("button", { name: "Refresh" })).toHaveCount(0);
  await expect(till.dialog).toContainText("Front door");
  await page.keyboard.press("Escape");
  await press(till.dialog, "Close");

  // Without table service the plan is only a map, offered for its cameras, whose tables open what sees them.
  await venue.configure({ "floor.tableService": false });
  await page.reload();
  await expect(page.getByRole("link", { name: "Floor" })).toBeVisible();
  await tableOn(page, "2").click();
  await expect(till.dialog.getByRole("heading", { name: "Front door" })).toBeVisible();
  await press(till.dialog, "Close");
  await expect(tableOn(page, "6")).toBeDisabled();

  // A waiter who may not watch the cameras.
  const grants = ["order.write", "register.close", "cash.move", "terminal.write"];
  const entries = (["owner", "manager", "cashier"] as const).map((role) => ({
    role,
    bundle: "full",
    grants: [],
  }));
  await venue.invoke("set_roles", {
    entries: [...entries, { role: "waiter", bundle: null, grants }],
    defaultBundle: "standard",
    actorStaffId: venue.staff.owner.id,
  });
  await venue.configure({ "floor.tableService": true });
  await page.reload();
  await expect(tableOn(page, "2")).toBeVisible();
  await expect(toggle).toHaveCount(0);
  await expect(page.getByRole("button", { name: "Camera cam_door" })).toHaveCount(0);
  await tableOn(page, "2").click();
  await expect(till.dialog.getByRole("button", { name: "Resume" })).toBeVisible();
  await expect(till.dialog.getByRole("button", { name: "Look at this table" })).toHaveCount(0);
});
