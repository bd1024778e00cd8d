import { readdirSync } from "node:fs";
import { join } from "node:path";
import { test as base, expect } from "@playwright/test";
import { drawEan13 } from "../support/camera/index.ts";
import { startRtspCamera } from "../support/camera/ip-cameras.ts";
import { seedDemoVenue } from "./support/demo-venue.ts";
import { Desktop, WindowMaster } from "./support/desktop.ts";
import { ROOT } from "./support/host.ts";

const test = base.extend<{ desktop: Desktop }>({
  // biome-ignore lint/correctness/noEmptyPattern: Playwright reads a fixture's needs from this pattern
  desktop: async ({}, use) => {
    const desktop = new Desktop();
    try {
      await use(await desktop.start());
    } finally {
      await desktop.remove();
    }
  },
});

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

test("the real window plays a camera live over its media socket", async ({ desktop }) => {
  const camera = await startRtspCamera();
  try {
    const venue = await seedDemoVenue(new WindowMaster(desktop));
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
    await venue.store("active_staff_id", venue.staff.manager.id);
    await desktop.restart();

    await desktop.click('//a[@href="/cameras"]');
    await desktop.click('//button[@aria-label="View Door full screen"]');
    const clock = () =>
      desktop.run(
        "const video = document.querySelector('video[data-live]'); return video ? video.currentTime : -1",
      );
    await expect.poll(clock, { timeout: 30_000 }).toBeGreaterThan(0);
    const first = (await clock()) as number;
    await expect.poll(clock, { timeout: 10_000 }).toBeGreaterThan(first);
    expect(await desktop.run("return document.body.innerText")).toContain("Live video (MSE)");
  } finally {
    await camera.stop();
  }
});
