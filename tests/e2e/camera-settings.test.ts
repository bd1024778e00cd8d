import { type AddressInfo, createServer } from "node:net";
import type { Page } from "@playwright/test";
import { startCameraConsole } from "../support/camera/camera-console.ts";
import { startRtspCamera, startSnapshotCamera } from "../support/camera/ip-cameras.ts";
import { type DemoVenue, expect, shots, signIn, test } from "./support/index.ts";
import { wordsOf } from "./support/texts.ts";

async function addSource(page: Page, kind: "RTSP camera" | "UniFi Protect", name: string) {
  await page.getByRole("button", { name: "Add a camera source" }).click();
  const card = page.locator("[data-provider]").last();
  if (kind !== "UniFi Protect") {
    await card.getByRole("combobox", { name: "Kind" }).click();
    await page.getByRole("option", { name: kind }).click();
  }
  await card.getByRole("textbox", { name: "Name", exact: true }).fill(name);
  return card;
}

const providers = async (venue: DemoVenue) => JSON.parse((await venue.setting("cameras.providers")) ?? "[]");

test("a pasted address keeps its password on this device alone, tests as connected and adds its camera", async ({
  page,
  venue,
}) => {
  const camera = await startRtspCamera({ password: "p@ss/w0rd" });
  const stills = await startSnapshotCamera({ password: "p@ss/w0rd" });
  try {
    await venue.configure({ "cameras.enabled": "true" });
    await signIn(page, venue, "owner", "/settings/cameras");
    const card = await addSource(page, "RTSP camera", "Door");

    // As a venue's user pastes it: the password holds "@" and "/", written as they are.
    const port = camera.port("digest");
    await card
      .getByRole("textbox", { name: "Stream URL" })
      .fill(`rtsp://viewer:p@ss/w0rd@127.0.0.1:${port}/stream`);
    await expect(card.getByRole("textbox", { name: "Stream URL" })).toHaveValue(
      `rtsp://127.0.0.1:${port}/stream`,
    );
    await expect(card.getByRole("textbox", { name: "Username" })).toHaveValue("viewer");
    await expect(card.getByText("Saved on this device: ••••")).toBeVisible();
    await card
      .getByRole("textbox", { name: "Snapshot URL" })
      .fill(stills.url("digest").replace("http://", "http://viewer:p%40ss%2Fw0rd@"));
    await expect(card.getByRole("textbox", { name: "Snapshot URL" })).toHaveValue(stills.url("digest"));

    await card.getByRole("button", { name: "Test connection" }).click();
    await expect(card.getByRole("status")).toHaveText(
      /^Connected to 127\.0\.0\.1 \(credentials accepted\)\. It streams H\.264( at \d+×\d+)?\.$/,
    );
    await card.getByRole("button", { name: "Add to venue" }).click();
    await expect(card.getByText("In the venue")).toBeVisible();
    await expect(card.locator("img")).toBeVisible();
    await card.getByRole("combobox", { name: "Area of Door" }).fill("Entrance");
    await card.getByRole("combobox", { name: "Area of Door" }).press("Enter");
    await expect.poll(() => venue.setting("cameras.registry")).toContain('"area":"Entrance"');
    await shots(page, "camera-settings-connected");

    const [saved] = await providers(venue);
    expect(saved).toMatchObject({
      type: "rtsp",
      name: "Door",
      insecureTls: true,
      settings: {
        url: `rtsp://127.0.0.1:${port}/stream`,
        username: "viewer",
        snapshotUrl: stills.url("digest"),
      },
    });
    expect(JSON.stringify(await venue.invoke("list_venue_config"))).not.toMatch(/p@ss|p%40ss/);
    expect(await venue.stored(`camera_credential_${saved.id}`)).toBe("p@ss/w0rd");
    expect(JSON.parse((await venue.setting("cameras.registry")) ?? "[]")).toEqual([
      expect.objectContaining({ providerId: saved.id, externalId: saved.id, name: "Door", quality: "low" }),
    ]);

    // Opened again, the secret shows only masked; removing the source forgets it and keeps its camera.
    await page.reload();
    const again = page.locator(`[data-provider="${saved.id}"]`);
    await expect(again.getByText("Saved on this device: ••••", { exact: true })).toBeVisible();
    await expect(page.getByText("p@ss/w0rd")).toHaveCount(0);
    await again.getByRole("button", { name: "Remove source" }).click();
    await again.getByRole("button", { name: "Press again" }).click();
    await expect.poll(() => providers(venue)).toEqual([]);
    expect(await venue.stored(`camera_credential_${saved.id}`)).toBeNull();
    expect(await venue.setting("cameras.registry")).toContain(saved.id);
  } finally {
    await camera.stop();
    await stills.stop();
  }
});

test("a wrong password, an address of another scheme and a console's web page are each told on their source", async ({
  page,
  venue,
}) => {
  const camera = await startRtspCamera();
  const site = await startCameraConsole({ webPage: true });
  const console = await startCameraConsole({ apiKey: "key-1", cameras: [{ id: "c/1", name: "Bar" }] });
  try {
    await venue.configure({ "cameras.enabled": "true" });
    await signIn(page, venue, "owner", "/settings/cameras");

    const wrong = await addSource(page, "RTSP camera", "Wrong");
    await wrong
      .getByRole("textbox", { name: "Stream URL" })
      .fill(`rtsp://127.0.0.1:${camera.port("digest")}/stream`);
    await wrong.getByRole("textbox", { name: "Username" }).fill("viewer");
    await wrong.getByLabel("Password").fill("not-it");
    await wrong.getByRole("button", { name: "Test connection" }).click();
    await expect(wrong.getByRole("status")).toHaveText("The camera rejected that username and password.");

    const scheme = await addSource(page, "RTSP camera", "Scheme");
    await scheme.getByRole("textbox", { name: "Stream URL" }).fill("http://127.0.0.1/stream");
    await scheme.getByRole("button", { name: "Test connection" }).click();
    const address = scheme.getByRole("textbox", { name: "Stream URL" });
    await expect(address).toHaveAccessibleDescription(
      /That is not an RTSP address\. It should start with rtsp:\/\/ \(or rtsps:\/\/\) and name a host\.$/,
    );
    await expect(address).toHaveValue("http://127.0.0.1/stream");
    await expect(scheme.getByRole("status")).toHaveCount(0);

    const page2 = await addSource(page, "UniFi Protect", "Office");
    await expect(page2.getByRole("button", { name: "Test connection" })).toBeDisabled();
    await expect(page2.getByText("Fill in console host or ip first.")).toBeVisible();
    await page2.getByRole("textbox", { name: "Console host or IP" }).fill(site.host);
    await page2.getByLabel("API key").fill("key-1");
    await page2.getByRole("button", { name: "Test connection" }).click();
    await expect(page2.getByRole("status")).toHaveText(
      /^That host answered with a web page rather than the Protect API/,
    );

    const office = await addSource(page, "UniFi Protect", "Bar console");
    await office.getByRole("textbox", { name: "Console host or IP" }).fill(`https://${console.host}/`);
    await office.getByLabel("API key").fill("key-1");
    await office.getByRole("button", { name: "Test connection" }).click();
    await expect(office.getByRole("status")).toHaveText(
      "Connected. 1 camera, 1 online.Back office NVR · Protect 5.1.0",
    );
    await expect(office.getByText("G5 Flex · HDR · Microphone · Detects person")).toBeVisible();
    expect(console.asked.every(({ apiKey }) => apiKey === "key-1")).toBe(true);
    await shots(page, "camera-settings-failures");

    // What was typed stays, and none of it reached the venue's settings but the sources themselves.
    const saved = await providers(venue);
    expect(saved.map(({ name }: { name: string }) => name)).toEqual([
      "Wrong",
      "Scheme",
      "Office",
      "Bar console",
    ]);
    expect(JSON.stringify(saved)).not.toMatch(/not-it|key-1/);
  } finally {
    await camera.stop();
    await site.stop();
    await console.stop();
  }
});

test("while cameras are off the page offers them, and the switches are written as they are touched", async ({
  page,
  venue,
}) => {
  await signIn(page, venue, "owner", "/settings/cameras");
  await expect(page.getByText("See your cameras from the till")).toBeVisible();
  await shots(page, "camera-settings-offer");
  await page.getByRole("button", { name: "Turn on cameras" }).click();
  await expect(page.getByRole("switch", { name: "Cameras", exact: true })).toBeChecked();
  await page.getByRole("switch", { name: "Picture details" }).click();
  await expect.poll(() => venue.setting("cameras.overlay")).toBe("false");
  await page.getByRole("checkbox", { name: "Waiter" }).click();
  await expect.poll(() => venue.setting("cameras.viewRoles")).toBe('["waiter"]');
  // Nothing listens on this port of the loopback interface.
  await page.getByRole("textbox", { name: "Venue restreamer" }).fill("  http://127.0.0.1:9/  ");
  await page.getByRole("textbox", { name: "Venue restreamer" }).press("Enter");
  await expect.poll(() => venue.setting("cameras.restreamerUrl")).toBe("http://127.0.0.1:9/");
  await expect(page.getByRole("status", { name: "Live video on this device" })).toHaveText(
    "No restreamer answers.Nothing answered at http://127.0.0.1:9. Check the address, and that the venue's restreamer is running.This device plays live video from http://127.0.0.1:9/.",
  );
  await shots(page, "camera-settings-on");

  // In French the silence is said in French, as the rest of the page.
  await venue.configure({ locale: { uiLanguage: "fr" } });
  await page.reload();
  const fr = wordsOf("fr");
  await expect(
    page.getByText(fr("tessaron.cameras.settings_restreamer_nothing_at", { url: "http://127.0.0.1:9" })),
  ).toBeVisible();
  await expect(page.getByText(/Nothing answered|Not started yet/)).toHaveCount(0);
  await shots(page, "camera-settings-silent-fr");
  // This device's own restreamer, which the build brings, starts with the first live view.
  const own = page.getByRole("textbox", { name: fr("tessaron.cameras.settings_restreamer_label") });
  await own.fill("");
  await own.press("Enter");
  await expect.poll(() => venue.setting("cameras.restreamerUrl")).toBeFalsy();
  await expect(page.getByText(fr("tessaron.cameras.settings_restreamer_not_started"))).toBeVisible();
  await expect(page.getByText(/Nothing answered|Not started yet/)).toHaveCount(0);
});

test("a stream address where nothing listens is told in the screen's language, with what to check", async ({
  page,
  venue,
}) => {
  const closed = createServer();
  await new Promise<void>((listening) => closed.listen(0, "127.0.0.1", listening));
  const { port } = closed.address() as AddressInfo;
  await new Promise((done) => closed.close(done));
  await venue.configure({
    "cameras.enabled": "true",
    "cameras.providers": [
      { id: "cp_door", type: "rtsp", name: "Tür", settings: { url: `rtsp://127.0.0.1:${port}/stream` } },
    ],
    locale: { uiLanguage: "de" },
  });
  await signIn(page, venue, "owner", "/settings/cameras");
  const card = page.locator('[data-provider="cp_door"]');
  await card.getByRole("button", { name: "Verbindung testen" }).click();
  await expect(card.getByRole("status")).toHaveText(
    `auf 127.0.0.1:${port} lauscht nichts — den Port prüfen und ob an der Kamera RTSP eingeschaltet ist`,
  );
});

test("the device that produces live video keeps its own password for a source, which no other device holds", async ({
  page,
  venue,
  pair,
}) => {
  const camera = await startRtspCamera({ password: "p@ss" });
  try {
    const terminal = await pair("terminal", "Terrace");
    const source = {
      id: "cp_door",
      type: "rtsp",
      name: "Door",
      insecureTls: true,
      settings: { url: `rtsp://127.0.0.1:${camera.port("digest")}/stream`, username: "viewer" },
    };
    await venue.configure({
      "cameras.enabled": "true",
      "cameras.providers": [source],
      "cameras.hostDeviceId": terminal.deviceId,
    });
    await expect.poll(() => terminal.setting("cameras.hostDeviceId")).toBe(terminal.deviceId);
    await signIn(page, terminal, "owner", "/settings/cameras");

    await expect(page.getByText("This device’s camera passwords")).toBeVisible();
    const card = page.locator('[data-provider="cp_door"]');
    await expect(card.getByText("Door")).toBeVisible();
    await expect(card.getByRole("textbox", { name: "Stream URL" })).toHaveCount(0);
    await card.getByLabel("Password").fill("p@ss");
    await card.getByRole("button", { name: "Save" }).click();
    await expect(card.getByText("Saved on this device.")).toBeVisible();
    await card.getByRole("button", { name: "Test connection" }).click();
    await expect(card.getByRole("status")).toHaveText(
      /^Connected to 127\.0\.0\.1 \(credentials accepted\)\./,
    );
    await shots(page, "camera-settings-device");

    expect(await terminal.stored("camera_credential_cp_door")).toBe("p@ss");
    expect(await venue.stored("camera_credential_cp_door")).toBeNull();
    expect(JSON.parse((await venue.setting("cameras.providers")) ?? "[]")).toEqual([source]);
  } finally {
    await camera.stop();
  }
});
