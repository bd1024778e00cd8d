import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { startCameraConsole } from "../support/camera/camera-console.ts";
import { startRtspCamera, startSnapshotCamera } from "../support/camera/ip-cameras.ts";
import { saveSettingsPage } from "./support/controls.ts";
import {
  test as base,
  type DemoVenue,
  expect,
  type Host,
  open,
  type PairedDevice,
  shots,
  signIn,
} from "./support/index.ts";
import { button } from "./support/till.ts";

type Cameras = {
  stills: Awaited<ReturnType<typeof startSnapshotCamera>>;
  live: Awaited<ReturnType<typeof startRtspCamera>>;
};

/** The door camera, live and with a snapshot behind Digest, both under one password, which as venues type
 * them holds characters that an address gives a meaning of their own. */
async function doorCamera(): Promise<Cameras & { stop(): Promise<void> }> {
  const password = "p@ss/D00r";
  const [stills, live] = await Promise.all([
    startSnapshotCamera({ password }),
    startRtspCamera({ password }),
  ]);
  return { stills, live, stop: async () => void (await Promise.all([stills.stop(), live.stop()])) };
}

/** Each test has its own door camera. */
const test = base.extend<{ cameras: Cameras }>({
  // biome-ignore lint/correctness/noEmptyPattern: the fixture needs no other
  cameras: async ({}, use) => {
    const cameras = await doorCamera();
    await use(cameras);
    await cameras.stop();
  },
});

/** The master publishes which cameras answer as it starts, so the camera has to be answering by then. */
async function answering(venue: DemoVenue, { live }: Cameras) {
  const url = `rtsp://127.0.0.1:${live.port("digest")}/stream`;
  const options = { url, method: "OPTIONS", username: null, password: null, timeoutMs: 1000 };
  await expect
    .poll(
      async () =>
        (await venue.invoke<{ status: number }>("camera_rtsp", { request: options }).catch(() => undefined))
          ?.status,
    )
    .toBe(200);
}

/** The door camera, and a yard camera whose provider was removed. */
async function twoCameras(venue: DemoVenue, { stills, live }: Cameras, extra: Record<string, unknown> = {}) {
  await answering(venue, { stills, live });
  await venue.store("camera_credential_cp_door", stills.password);
  await venue.configure({
    "cameras.enabled": true,
    "cameras.wall": true,
    "cameras.preferLive": false,
    "cameras.providers": [
      {
        id: "cp_door",
        type: "rtsp",
        name: "Door",
        insecureTls: false,
        settings: {
          url: `rtsp://127.0.0.1:${live.port("digest")}/stream`,
          username: stills.user,
          snapshotUrl: stills.url("digest"),
        },
      },
    ],
    "cameras.registry": [
      { id: "cam_door", providerId: "cp_door", externalId: "cp_door", name: "Door", quality: "low" },
      {
        id: "cam_yard",
        providerId: "cp_gone",
        externalId: "yard",
        name: "Yard",
        quality: "low",
        area: "Terrace",
      },
    ],
    ...extra,
  });
}

/** Where `secret` is kept, as typed or percent-encoded: the files of the devices' data directories (database,
 * log, restreamer configuration) and the command lines of the programs started for them. */
function holdersOf(secret: string, devices: Host[]): string[] {
  const forms = [secret, encodeURIComponent(secret)].map((form) => Buffer.from(form));
  const holds = (bytes: Buffer) => forms.some((form) => bytes.includes(form));
  const holders: string[] = [];
  for (const { dataDir } of devices) {
    for (const entry of readdirSync(dataDir, { recursive: true, withFileTypes: true })) {
      const path = join(entry.parentPath, entry.name);
      if (entry.isFile() && holds(readFileSync(path))) holders.push(path);
    }
  }
  for (const line of programsOf(devices)) if (holds(Buffer.from(line))) holders.push(line);
  return holders;
}

/** The command lines of the programs that name one of the devices' data directories. */
function programsOf(devices: Host[]): string[] {
  const lines: string[] = [];
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    let line: string;
    try {
      line = readFileSync(`/proc/${pid}/cmdline`, "utf8").replaceAll("\0", " ");
    } catch {
      continue; // It ended meanwhile.
    }
    if (devices.some(({ dataDir }) => line.includes(dataDir))) lines.push(line);
  }
  return lines;
}

const tile = (page: Page, name: string) => page.getByRole("figure").filter({ hasText: name });

test("a camera's picture reaches the Cameras screen through the master, and opens full screen", async ({
  page,
  venue,
  cameras,
}) => {
  await twoCameras(venue, cameras);
  await signIn(page, venue, "manager", "/");
  await page.getByRole("link", { name: "Cameras" }).click();
  await expect(page.getByRole("heading", { name: "Cameras" })).toBeVisible();

  // Asking is what makes the master fetch: the picture comes from its pump, not from this page.
  await expect(page.getByRole("img", { name: "Door" })).toBeVisible({ timeout: 15_000 });
  await expect(tile(page, "Yard")).toContainText("Waiting for the first picture…");
  await expect(page.getByText(/2 cameras · 2 × 1 · checking every 1s/)).toBeVisible();
  await expect(tile(page, "Door")).toContainText("640×480");
  await shots(page, "cameras-screen");

  await page.getByRole("button", { name: /^Terrace/ }).click();
  await expect(page.getByRole("img", { name: "Door" })).toBeHidden();
  expect(await page.evaluate(() => localStorage.getItem("tessaron.cameras.wall"))).toBe(
    '{"kind":"area","area":"Terrace"}',
  );
  await page.getByRole("button", { name: /^Choose cameras/ }).click();
  const chooser = page.getByRole("dialog", { name: "Choose cameras" });
  await chooser.getByRole("checkbox", { name: "Yard" }).click();
  await expect(chooser.getByRole("button", { name: "Show 0" })).toBeDisabled();
  await chooser.getByRole("checkbox", { name: "Door" }).click();
  await chooser.getByRole("button", { name: "Show 1" }).click();
  await expect(page.getByRole("button", { name: /^Chosen/ })).toHaveAttribute("aria-pressed", "true");
  await expect(tile(page, "Yard")).toBeHidden();

  await page.getByRole("button", { name: "View Door full screen" }).click();
  const viewer = page.getByRole("dialog", { name: "Door" });
  await expect(viewer.getByText(/^\ds old$/)).toBeVisible();
  await expect(viewer.getByRole("button", { name: "Start live video" })).toHaveText("Go live");
  await viewer.getByRole("button", { name: "Zoom in" }).click();
  await expect(viewer.getByText("1.5×")).toBeVisible();
  await shots(page, "camera-viewer");
  await page.keyboard.press("Escape");
  await expect(viewer).toBeHidden();

  // A venue whose cameras were all removed since.
  await venue.configure({
    "cameras.registry": [{ id: "cam_new", providerId: "cp_door", externalId: "x", name: "New" }],
  });
  await expect(page.getByText("None of the chosen cameras is in the venue any more.")).toBeVisible();
  await page.getByRole("button", { name: "Show all cameras" }).click();
  await expect(tile(page, "New")).toBeVisible();
});

test("a tile marks the microphone and the speaker that the console lists for its camera", async ({
  page,
  venue,
}) => {
  const console = await startCameraConsole({
    cameras: [
      { id: "c1", name: "Bar", speaker: true },
      { id: "c2", name: "Hall", mic: false },
    ],
  });
  try {
    await venue.store("camera_credential_cp_bar", console.apiKey);
    await venue.configure({
      "cameras.enabled": true,
      "cameras.providers": [
        {
          id: "cp_bar",
          type: "unifi",
          name: "Bar console",
          host: console.host,
          insecureTls: true,
          settings: {},
        },
      ],
      "cameras.registry": [
        { id: "cam_bar", providerId: "cp_bar", externalId: "c1", name: "Bar", quality: "low" },
        { id: "cam_hall", providerId: "cp_bar", externalId: "c2", name: "Hall", quality: "low" },
      ],
    });
    await signIn(page, venue, "manager", "/cameras");
    // The master's pump lists the console as it starts, and publishes what it found for every device.
    await expect
      .poll(() => venue.invoke("camera_frame", { key: "cameras/capabilities" }), { timeout: 15_000 })
      .toBeTruthy();
    await page.reload();
    const bar = tile(page, "Bar");
    await expect(bar.getByRole("img", { name: "Microphone" })).toBeVisible();
    await expect(bar.getByRole("img", { name: "Speaker" })).toBeVisible();
    await expect(tile(page, "Hall").getByRole("img")).toHaveCount(0);
    await shots(page, "camera-marks");

    await venue.configure({ "cameras.overlay": false });
    await page.reload();
    await expect(tile(page, "Bar")).toBeVisible();
    await expect(tile(page, "Bar").getByRole("img", { name: "Microphone" })).toHaveCount(0);
  } finally {
    await console.stop();
  }
});

test("who may not look at the cameras is told so, and the entry is not offered", async ({
  page,
  venue,
  cameras,
}) => {
  await twoCameras(venue, cameras);
  // The cashiers of this venue take orders and nothing more.
  await venue.invoke("set_roles", {
    entries: [
      { role: "owner", bundle: "full", grants: [], label: "Owner" },
      { role: "manager", bundle: "full", grants: [], label: "Manager" },
      { role: "cashier", bundle: null, grants: ["order.write"], label: "Cashier" },
      { role: "waiter", bundle: "standard", grants: [], label: "Waiter" },
    ],
    defaultBundle: "standard",
    actorStaffId: venue.staff.owner.id,
  });
  // Signed in where the cameras are, they start on a screen of their own; going there again says why not.
  await signIn(page, venue, "cashier", "/cameras");
  await expect(page).toHaveURL(/\/$/);
  await page.evaluate(() => {
    window.history.pushState({}, "", "/cameras");
    window.dispatchEvent(new PopStateEvent("popstate"));
  });
  await expect(page.getByText("Cameras are limited to certain roles at this venue.")).toBeVisible();
  await expect(page.getByRole("link", { name: "Cameras" })).toBeHidden();
});

test("the camera wall turns its pages in a window, and its tab of the displays settings saves what differs", async ({
  page,
  venue,
  cameras,
}) => {
  await twoCameras(venue, cameras, {
    "displays.cameraWall": { enabled: true, rotate: true, pageSize: 1, rotateSeconds: 5 },
  });
  await signIn(page, venue, "manager", "/");
  const opening = page.waitForEvent("popup");
  await page.getByRole("button", { name: "Camera wall" }).click();
  const wall = await opening;
  await expect(wall).toHaveURL(/display=cameras/);
  const turning = wall.locator("[data-pages]");
  await expect(turning).toHaveAttribute("data-pages", "2");
  await expect(wall.getByRole("img", { name: "Door" })).toBeVisible({ timeout: 15_000 });
  await expect(turning).toHaveAttribute("data-page", "2", { timeout: 12_000 });
  await expect(wall.getByText("Yard")).toBeVisible();
  await expect(turning).toHaveAttribute("data-page", "1", { timeout: 12_000 });
  await shots(wall, "camera-wall");
  await wall.close();

  await open(page, venue, "/settings/displays");
  await page.getByRole("tab", { name: "Camera wall" }).click();
  await expect(page.getByText("Layout only — the boxes stand in for the pictures.")).toBeVisible();
  await page.getByLabel("Cameras per page").fill("0");
  await expect(
    page.getByText("Camera wall: the number of cameras per page must be a positive whole number"),
  ).toBeVisible();
  await page.getByLabel("Cameras per page").fill("6");
  await page.getByLabel("Hold each page (sec)").fill("20");
  await page.getByRole("switch", { name: "Show each camera’s name under its picture" }).click();
  await shots(page, "displays-camera-wall");
  await saveSettingsPage(page);
  expect(JSON.parse((await venue.setting("displays.cameraWall")) || "null")).toEqual({
    enabled: true,
    showNames: false,
    rotate: true,
    pageSize: 6,
  });
});

test("a display device is set to the camera wall with the cameras chosen on it", async ({
  page,
  venue,
  pair,
  cameras,
}) => {
  // A hall camera shows the door's picture, so the wall has two pictures to turn between.
  const hall = { id: "cam_hall", providerId: "cp_door", externalId: "cp_door", name: "Hall", quality: "low" };
  await twoCameras(venue, cameras);
  const registry = JSON.parse((await venue.setting("cameras.registry")) || "[]");
  await venue.configure({ "cameras.registry": [...registry, hall] });
  const display = await pair("display", "Corridor monitor");
  // The master's own window runs the pump that fetches the pictures every other device shows, with nobody
  // signed in there.
  const till = await page.context().newPage();
  await open(till, venue);
  await expect(till.getByText("Marco Silva")).toBeVisible();
  await open(page, display);
  await button(page, "Camera wall").click();
  await expect(page.getByRole("heading", { name: "Which cameras should this wall show?" })).toBeVisible();
  await shots(page, "display-camera-choice");
  await page.getByRole("button", { name: "Choose cameras" }).click();
  const chooser = page.getByRole("dialog", { name: "Choose cameras" });
  await expect(chooser.getByText("Terrace")).toBeVisible();
  await chooser.getByRole("checkbox", { name: "Yard" }).click();
  await chooser.getByRole("button", { name: "Show 2" }).click();
  await expect.poll(() => display.stored("display_config")).toEqual({ kind: "cameras" });
  await expect(page.getByText("This display is switched off.")).toBeVisible();

  await venue.configure({
    "displays.cameraWall": { enabled: true, theme: "dark", rotate: true, pageSize: 1, rotateSeconds: 5 },
  });
  await expect(page.getByRole("img", { name: "Door" })).toBeVisible({ timeout: 15_000 });
  await expect(page.locator("html")).toHaveClass(/dark/);
  await expect(page.getByRole("img", { name: "Hall" })).toBeVisible({ timeout: 12_000 });
  await expect(page.getByText("Yard")).toBeHidden();

  await venue.configure({ "cameras.enabled": false });
  await expect(page.getByText("Cameras are switched off.", { exact: false })).toBeVisible();
});

/** A till with the manager signed in, its Cameras screen open on `page` and the door camera full screen. */
async function tillViewer(
  page: Page,
  venue: DemoVenue,
  pair: (role: "terminal", name: string) => Promise<PairedDevice>,
) {
  const till = await pair("terminal", "Bar till");
  await till.store("active_staff_id", venue.staff.manager.id);
  await open(page, till, "/cameras");
  await page.getByRole("button", { name: "View Door full screen" }).click();
  return { till, viewer: page.getByRole("dialog", { name: "Door" }) };
}

/** The video plays: its clock moves on. */
async function playing(page: Page) {
  const clock = () =>
    page.locator("video[data-live]").evaluate((video: HTMLVideoElement) => video.currentTime);
  await expect.poll(clock, { timeout: 20_000 }).toBeGreaterThan(0);
  const first = await clock();
  await expect.poll(clock, { timeout: 10_000 }).toBeGreaterThan(first);
}

test("live video plays on the master after the refused peer connection, and on a till through the master's relay", async ({
  page,
  venue,
  pair,
  cameras,
}) => {
  await twoCameras(venue, cameras, { "cameras.preferLive": true });
  await signIn(page, venue, "manager", "/cameras");
  await page.getByRole("button", { name: "View Door full screen" }).click();
  const viewer = page.getByRole("dialog", { name: "Door" });
  await expect(viewer.getByText("Live video (MSE)")).toBeVisible({ timeout: 30_000 });
  await playing(page);
  await expect(viewer.getByText("LIVE", { exact: true })).toBeVisible();
  await expect(viewer.getByRole("button", { name: "Stop live video" })).toHaveText("Live");
  await shots(page, "camera-live");

  // Stopping goes back to pictures; a till then plays what the master makes available to it.
  await viewer.getByRole("button", { name: "Stop live video" }).click();
  await expect(viewer.getByText(/^\ds old$/)).toBeVisible();

  const terminal = await page.context().newPage();
  const { till, viewer: tillView } = await tillViewer(terminal, venue, pair);
  await expect(tillView.getByText("Live video (MSE)")).toBeVisible({ timeout: 30_000 });
  await playing(terminal);

  // The master's restreamer pulls the camera with the password, which neither device keeps in the clear.
  expect(programsOf([venue])).toContainEqual(
    expect.stringMatching(/tessaron-restreamer -config \S+\.yaml $/),
  );
  expect(holdersOf(cameras.live.password, [venue, till])).toEqual([]);

  // A camera that falls silent ends the view, which goes back to pictures and says why.
  await cameras.live.stop();
  await expect(terminal.getByRole("status")).toContainText("The live connection closed.", {
    timeout: 20_000,
  });
  await expect(terminal.getByRole("button", { name: "Start live video" })).toHaveText("Go live");
});

test("a till whose master has not made a camera available says so after its asks", async ({
  page,
  venue,
  pair,
  cameras,
}) => {
  // No window of the master's is open, so nothing there prepares the stream.
  await twoCameras(venue, cameras, { "cameras.preferLive": true });
  const { viewer } = await tillViewer(page, venue, pair);
  await expect(viewer.getByRole("button", { name: "Stop live video" })).toHaveText("Connecting…");
  await expect(viewer.getByRole("status")).toHaveText(
    "Live video unavailable — showing pictures. The master has not made this camera available yet.",
  );
});

test("a live view that cannot start says why and shows pictures, and later viewers open on pictures", async ({
  page,
  venue,
  pair,
  cameras,
}) => {
  const host = await pair("terminal", "Office");
  await twoCameras(venue, cameras, { "cameras.preferLive": true, "cameras.hostDeviceId": host.deviceId });
  await signIn(page, venue, "manager", "/cameras");
  await page.getByRole("button", { name: "View Door full screen" }).click();
  const viewer = page.getByRole("dialog", { name: "Door" });
  await expect(viewer.getByRole("status")).toHaveText(
    /^Live video unavailable — showing pictures( about once a second)?\. Live video runs on Office\. This terminal shows pictures\.$/,
  );
  await expect(viewer.getByRole("img", { name: "Door" })).toBeVisible();
  expect(await page.evaluate(() => sessionStorage.getItem("tessaron.cameras.live_failed"))).toBe("1");
  await page.keyboard.press("Escape");
  await page.getByRole("button", { name: "View Door full screen" }).click();
  await expect(viewer.getByRole("button", { name: "Start live video" })).toHaveText("Go live");
  await expect(viewer.getByRole("status")).toBeHidden();
});
