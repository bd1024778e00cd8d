import { existsSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { expect } from "@playwright/test";
import { drawEan13 } from "../support/camera/index.ts";
import { startRtspCamera } from "../support/camera/ip-cameras.ts";
import { seedDemoVenue } from "./support/demo-venue.ts";
import { type Desktop, windowTest as test, WindowMaster } from "./support/desktop.ts";
import { Host, ROOT } from "./support/host.ts";
import { joinVenue } from "./support/network.ts";
import { open } from "./support/pages.ts";

/** What the page's request is answered with: "granted", or the name of the refusal. */
const askFor = (desktop: Desktop, constraints: MediaStreamConstraints) =>
  desktop.run(
    `return navigator.mediaDevices.getUserMedia(arguments[0]).then(
       (stream) => (stream.getTracks().forEach((track) => track.stop()), "granted"),
       (error) => error.name)`,
    constraints,
  );

test("the real window may ask for a camera, and reads codes with the reader that it carries", async ({
  desktop,
}) => {
  expect(await desktop.run("return typeof navigator.mediaDevices?.getUserMedia")).toBe("function");
  // This machine has no camera, which WebKit tells as a request that no device can meet.
  expect(await askFor(desktop, { video: true })).toMatch(/^(NotFoundError|OverconstrainedError)$/);

  // The worker and its WebAssembly come from the window's own files.
  const worker = readdirSync(join(ROOT, "web/dist/assets")).find((name) =>
    /^code-reader\.worker-.*\.js$/.test(name),
  );
  const { width, height, luma } = await drawEan13("4006381333931");
  const read = await desktop.run(
    `const [url, width, height, grey] = arguments;
     const levels = Uint8Array.from(atob(grey), (character) => character.charCodeAt(0));
     const pixels = new Uint8ClampedArray(width * height * 4).map((_, at) => (at % 4 === 3 ? 255 : levels[at >> 2]));
     const reader = new Worker(url, { type: "module" });
     reader.postMessage({ pixels: pixels.buffer, width, height }, [pixels.buffer]);
     return new Promise((resolve) => {
       reader.onmessage = (event) => resolve(event.data);
       reader.onerror = (event) => resolve({ failed: event.message });
     });`,
    `/assets/${worker}`,
    width,
    height,
    Buffer.from(luma).toString("base64"),
  );
  expect(read).toEqual({ text: "4006381333931", format: "EAN13" });
});

/** Opens the door camera full screen in the window, and waits until its live video's clock moves on. */
async function playsLive(desktop: Desktop) {
  await desktop.click('//a[@href="/cameras"]');
  await desktop.click('//button[@aria-label="View Door full screen"]');
  const clock = () =>
    desktop.run(
      "const video = document.querySelector('video[data-live]'); return video ? video.currentTime : -1",
    );
  await expect
    .poll(clock, { timeout: 30_000 })
    .toBeGreaterThan(0)
    .catch(async (fault) => {
      const text = await desktop.run("return document.body.innerText");
      const log = desktop.log().split("\n").slice(-30).join("\n");
      throw new Error(`${fault.message}\nPAGE:${text}\nLOG:${log}`);
    });
  const first = (await clock()) as number;
  await expect.poll(clock, { timeout: 10_000 }).toBeGreaterThan(first);
  expect(await desktop.run("return document.body.innerText")).toContain("Live video (MSE)");
}

/** The door camera as a venue's only source, with its password kept on `venue`. */
async function doorSource(venue: Host, camera: Awaited<ReturnType<typeof startRtspCamera>>) {
  await venue.store("camera_credential_cp_door", camera.password);
  await venue.configure({
    "cameras.enabled": "true",
    "cameras.wall": "true",
    "cameras.providers": [
      {
        id: "cp_door",
        type: "rtsp",
        name: "Door",
        settings: { url: `rtsp://127.0.0.1:${camera.port("digest")}/stream`, username: camera.user },
      },
    ],
    "cameras.registry": [{ id: "cam_door", providerId: "cp_door", externalId: "cp_door", name: "Door" }],
  });
}

test("the real window plays a camera live over its media socket", async ({ desktop }) => {
  const camera = await startRtspCamera();
  try {
    const venue = await seedDemoVenue(new WindowMaster(desktop));
    await doorSource(venue, camera);
    await venue.store("active_staff_id", venue.staff.manager.id);
    await desktop.restart();
    await playsLive(desktop);
  } finally {
    await camera.stop();
  }
});

test("the real window of a till plays the master's camera through its loopback relay", async ({
  desktop,
  page,
}) => {
  const camera = await startRtspCamera();
  const master = await new Host().start();
  try {
    const venue = await seedDemoVenue(master);
    await doorSource(venue, camera);
    // The master's pump runs in its main window, with nobody signed in there.
    await open(page, venue, "/");
    const till = await joinVenue(new WindowMaster(desktop), venue, "terminal", "Window till");
    await till.store("active_staff_id", venue.staff.manager.id);
    await desktop.restart();
    // A till asks eight times, half a second apart, and then shows pictures: wait for the till, started
    // afresh, to be linked to its master again and the master to have made the camera available.
    await expect
      .poll(
        async () => (await till.invoke<{ ready: boolean }>("camera_stream_relay", { key: "cam_door" })).ready,
        {
          timeout: 60_000,
        },
      )
      .toBe(true);
    await playsLive(desktop);
    // The till started no restreamer of its own: what plays came from the master, relayed on this machine.
    const plan = await till.invoke<{ ready: boolean; wsUrl: string }>("camera_stream_relay", {
      key: "cam_door",
    });
    expect(plan).toEqual({
      ready: true,
      wsUrl: expect.stringMatching(/^ws:\/\/127\.0\.0\.1:\d+\/v1\/camera-stream\/cam_door\/ws$/),
    });
    expect(existsSync(join(desktop.dataDir, "restreamer.yaml"))).toBe(false);
  } finally {
    await camera.stop();
    await master.remove();
  }
});
