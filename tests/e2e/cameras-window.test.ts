import { test as base, expect } from "@playwright/test";
import { startRtspCamera } from "../support/camera/ip-cameras.ts";
import { seedDemoVenue } from "./support/demo-venue.ts";
import { Desktop, WindowMaster } from "./support/desktop.ts";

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
