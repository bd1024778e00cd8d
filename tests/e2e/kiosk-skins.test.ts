// Kiosk skins against a real master: the installer of Settings → Kiosk, and a skin that the back office serves
// over HTTPS, in the browser's own streaming download.

import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, mkdtempSync, readdirSync, readFileSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { SkinPackageServer } from "./support/backoffice-server.ts";
import { ROOT } from "./support/host.ts";
import { expect, linkBecomes, open, openNetwork, pairingCode, shots, signIn, test } from "./support/index.ts";
import { Line } from "./support/line.ts";

interface Entry {
  name: string;
  text?: string;
  base64?: string;
  link?: boolean;
}

const folder = mkdtempSync(join(tmpdir(), "kiosk-skins-"));
let packages = 0;

/** A package written by Python's zipfile, saved where the file chooser can pick it. */
function pack(entries: Entry[]): string {
  const out = join(folder, `skin-${++packages}.tessaronkiosk`);
  execFileSync("python3", [join(ROOT, "tests/support/skin-package.py")], {
    input: JSON.stringify({ out, entries }),
  });
  return out;
}

const PNG = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==",
  "base64",
).toString("base64");
const manifest = (extra: object = {}) =>
  JSON.stringify({ contract: 1, id: "harbour", name: "Harbour", version: "1.2", ...extra });

const HARBOUR: Entry[] = [
  {
    name: "skin.json",
    text: manifest({
      tokens: { light: { primary: "#1F5F8B", "primary-strong": "#174A6C" } },
      radius: "lg",
      stylesheet: "skin.css",
      thumbnail: "thumb.png",
    }),
  },
  { name: "thumb.png", base64: PNG },
  { name: "skin.css", text: '[data-kiosk="item-tile"] { border-width: 2px }' },
];

async function openLook(page: Page) {
  await page.getByRole("tab", { name: "Look" }).click();
}

async function load(page: Page, path: string) {
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Load a skin…" }).click();
  await (await chooser).setFiles(path);
}

test("Settings → Kiosk installs a skin only when it is whole, and says each refusal in words", async ({
  page,
  venue,
}) => {
  test.setTimeout(180_000);
  await venue.configure({ "kiosk.enabled": "true" });
  await signIn(page, venue, "owner", "/settings/kiosk");
  await openLook(page);

  await load(
    page,
    pack([
      {
        name: "skin.json",
        text: manifest({
          assets: { mark: "media/mark.svg", idleBackground: "media/gone.png" },
          stylesheet: "s.css",
        }),
      },
      {
        name: "media/mark.svg",
        text: '<svg xmlns="http://www.w3.org/2000/svg"><script>alert(1)</script></svg>',
      },
      { name: "s.css", text: '.tile { color: red }\n[data-kiosk="cartt"] { color: red }' },
    ]),
  );
  const refused = page.locator("[data-skin-lines=danger]");
  await expect(refused).toContainText(
    "media/mark.svg carries <script>. An SVG in a skin may hold a drawing and nothing else.",
  );
  await expect(refused).toContainText("skin.json names media/gone.png, and the skin does not hold it.");
  await expect(refused).toContainText("“.tile” on line 1 is not a selector a skin may use.");
  await expect(refused).toContainText("There is no part named “cartt” (line 2).");
  await expect(page.getByText("The skin was not installed. 4 things need mending:")).toBeVisible();
  await shots(page, "kiosk-skin-refused");

  await load(
    page,
    pack([
      { name: "skin.json", text: manifest() },
      { name: "../x", text: "x" },
    ]),
  );
  await expect(refused).toHaveText("../x is not a path a skin may hold. Use lower-case names and no “..”.");
  await load(
    page,
    pack([
      ...HARBOUR.slice(0, 2),
      { name: "skin.css", text: '[data-kiosk="confirm"] { height: 40px; min-height: 0 }' },
    ]),
  );
  // The floor check walks every screen at two sizes in both themes while the person waits.
  await expect(refused).toContainText("On the cart screen the button “confirm” is", { timeout: 60_000 });
  await expect(refused).toContainText("a finger needs 44 × 44.");
  expect(await venue.setting("kiosk.skins")).toBeFalsy();

  await load(page, pack(HARBOUR));
  await expect(page.getByText("Harbour is installed. Wear it to show it on the kiosks.")).toBeVisible({
    timeout: 30_000,
  });
  const row = page.locator('[data-skin-row="Harbour"]');
  await row.getByRole("button", { name: "Wear" }).click();
  await expect(row.getByText("Worn")).toBeVisible();
  // A skin of a few kilobytes reads as such, where it read "0.00 MB".
  await expect(row).toContainText(/ · \d+(\.\d)? kB · /);
  const [installed] = JSON.parse((await venue.setting("kiosk.skins")) ?? "[]");
  expect(installed).toMatchObject({
    installedBy: expect.any(String),
    source: "venue",
    manifest: { name: "Harbour" },
  });
  expect(await venue.setting("kiosk.skin")).toBe(installed.hash);
  await shots(page, "kiosk-skins");

  // The worn skin stays; the built-in one is worn before it can go.
  await expect(row.getByRole("button", { name: "Remove" })).toHaveCount(0);
  await page.locator('[data-skin-row="Tessaron"]').getByRole("button", { name: "Wear" }).click();
  await row.getByRole("button", { name: "Remove" }).click();
  await row.getByRole("button", { name: "Press again" }).click();
  await expect(row).toHaveCount(0);
  expect(JSON.parse((await venue.setting("kiosk.skins")) ?? "[]")).toEqual([]);
});

test("the maintenance code card refuses a colleague's PIN, checks the code as it is typed, saves and removes it", async ({
  page,
  venue,
}) => {
  await venue.configure({ "kiosk.enabled": "true" });
  await signIn(page, venue, "owner", "/settings/kiosk");
  await page.getByRole("tab", { name: "Kiosks" }).click();
  await expect(page.getByText("No code is set")).toBeVisible();
  const code = page.getByLabel("Code", { exact: true });
  const again = page.getByLabel("The code again");
  // A colleague's PIN of six digits opens nothing else.
  const pinHash = createHash("sha256").update("482917").digest("hex");
  await venue.invoke("staff_create", {
    name: "Dana Reyes",
    role: "waiter",
    actorStaffId: venue.staff.owner.id,
  });
  const staff = await venue.invoke<{ id: string; name: string }[]>("get_staff");
  const dana = staff.find(({ name }) => name === "Dana Reyes");
  await venue.invoke("set_staff_pin", { staffId: dana?.id, pinHash });
  await code.fill("482917");
  await again.fill("482917");
  await page.getByRole("button", { name: "Save code" }).click();
  await expect(
    page.getByText("That is a colleague's PIN. Choose a code that opens nothing else."),
  ).toBeVisible();
  expect(await venue.setting("kiosk.maintenanceCode")).toBeFalsy();
  await code.fill("123");
  await expect(page.getByText("A code is 6 to 8 digits.")).toBeVisible();
  await code.fill("48291735");
  await again.fill("48291734");
  await expect(page.getByText("The two codes are not the same.")).toBeVisible();
  await again.fill("48291735");
  await page.getByRole("button", { name: "Save code" }).click();
  await expect(
    page.getByText("The code is saved. Kiosks use it as soon as they next hear from the master."),
  ).toBeVisible();
  await expect(page.getByText("A code is set")).toBeVisible();
  expect(await venue.setting("kiosk.maintenanceCode")).not.toContain("48291735");
  await shots(page, "kiosk-code");
  await page.getByRole("button", { name: "Remove the code" }).click();
  await page.getByRole("button", { name: "Press again" }).click();
  await expect(page.getByText("The code is removed. A kiosk's menu can no longer be opened.")).toBeVisible();
  await expect(page.getByText("No code is set")).toBeVisible();
});

test.describe("a skin served by the back office", () => {
  test.use({ ignoreHTTPSErrors: true });

  test("is fetched as a bounded stream over https and worn only when it is the file named", async ({
    page,
    venue,
    sources,
  }) => {
    test.setTimeout(180_000);
    const right = readFileSync(pack(HARBOUR));
    const other = readFileSync(pack([HARBOUR[0] as Entry]));
    const host = await new SkinPackageServer(right, other).start();
    try {
      await signIn(page, venue, "owner", "/", sources);
      await expect(page.getByRole("navigation").first()).toBeVisible();
      const sha256 = createHash("sha256").update(right).digest("hex");
      const sync = (path: string, limits?: { totalMs: number; stallMs: number }) =>
        page.evaluate(
          async ({ url, sha256, limits }) => {
            const skins = await import("/src/domain/kiosk-skin/index.ts" as string);
            await (await import("/src/domain/settings.ts" as string)).loadSettings();
            const { checkPackageFloor } = await import("/src/parts/kiosk-skin/floor-check.ts" as string);
            const download = (address: string) => skins.downloadServedPackage(address, limits);
            return skins.syncServedKioskSkin({ url, sha256 }, undefined, checkPackageFloor, download);
          },
          { url: `${host.url}${path}`, sha256, limits: limits ?? { totalMs: 60_000, stallMs: 5_000 } },
        );
      expect(await sync("/endless")).toBe("unreachable");
      expect(await sync("/stalled", { totalMs: 60_000, stallMs: 800 })).toBe("unreachable");
      expect(await sync("/plain")).toBe("unreachable");
      expect(await venue.setting("kiosk.skinServed")).toBeFalsy();

      expect(await sync("/other")).toBe("refused");
      expect(JSON.parse((await venue.setting("kiosk.skinServed")) ?? "{}")).toMatchObject({
        state: "refused",
        refusals: [{ reason: "served_hash" }],
      });
      expect(await venue.setting("kiosk.skins")).toBeFalsy();

      await venue.configure({ "kiosk.skinServed": "" });
      expect(await sync("/right")).toBe("worn");
      expect(await venue.setting("kiosk.skin")).toBe(sha256);
      expect(JSON.parse((await venue.setting("kiosk.skins")) ?? "[]")).toEqual([
        expect.objectContaining({ hash: sha256, source: "served", installedBy: null }),
      ]);

      await signIn(page, venue, "owner", "/settings/kiosk");
      await openLook(page);
      await expect(
        page.getByText("The back office manages the kiosk skin. It is changed there."),
      ).toBeVisible();
      await expect(page.getByRole("button", { name: "Load a skin…" })).toHaveCount(0);
    } finally {
      host.stop();
    }
  });
});

test("the preview window draws the guest screens on a kiosk's canvas and orders nothing", async ({
  page,
  venue,
}) => {
  await venue.configure({
    "kiosk.enabled": "true",
    "kiosk.displayScale": '{"percent":90,"devices":{"kiosk-1":125}}',
  });
  const before = await venue.invoke<unknown[]>("list_orders", { businessDate: null, openOnly: false });
  await page.setViewportSize({ width: 540, height: 960 });
  await signIn(page, venue, "owner", "/?kiosk-preview=1&lng=en&device=kiosk-1&at=2026-12-31T23:30");
  const screen = page.locator('[data-kiosk="screen"]');
  await expect(screen).toHaveAttribute("data-phase", "idle");
  await expect(screen).toHaveAttribute("data-skin", "tessaron");
  const box = await page.locator('[data-kiosk="screen"]').boundingBox();
  // 1080 × 1920 scaled down to the window, never up.
  expect(box && Math.round((box.height / box.width) * 100)).toBe(178);
  await shots(page, "kiosk-preview");
  await page.locator('[data-kiosk="language"]').first().click();
  await page.locator('[data-kiosk="order-type-choice"]').first().click();
  await page.locator('[data-kiosk="category-tile"]').first().click();
  await page.locator('[data-kiosk="item-tile"][data-state="available"]').first().click();
  const sheet = page.locator('[data-kiosk="sheet"]');
  for (const choice of await sheet.getByRole("radio").all()) {
    if (!(await choice.isChecked())) await choice.click();
    break;
  }
  await page.locator('[data-kiosk="sheet-add"]').click();
  await page.locator('[data-kiosk="basket-review"]').click();
  await page.locator('[data-kiosk="confirm"]').click();
  await expect(page.getByText("This is a preview — nothing was ordered.")).toBeVisible();
  await expect(
    page.getByText("At a kiosk the guest would now see their order number and pay at the counter."),
  ).toBeVisible();
  await shots(page, "kiosk-preview-placed");
  expect(await venue.invoke<unknown[]>("list_orders", { businessDate: null, openOnly: false })).toEqual(
    before,
  );
  await page.getByRole("button", { name: "Start over" }).click();
  await expect(screen).toHaveAttribute("data-phase", "idle");
});

test("Settings → Kiosk keeps its limits, lists the kiosks and never switches the kiosk on", async ({
  page,
  venue,
  pair,
}) => {
  await venue.configure({ "kiosk.enabled": "true", "kiosk.maxOpenUnpaid": "0" });
  const kiosk = await pair("kiosk", "Kiosk by the door");
  const other = await pair("kiosk", "Second kiosk");
  await signIn(page, venue, "owner", "/settings/kiosk");
  const onNotice = page.getByRole("status").filter({ hasText: "The kiosk is on for this venue." });
  await expect(onNotice).toBeVisible();
  // The notice's mark stands at its first line, where a link set inside the text pushed the text down beside it.
  const [mark, words] = await Promise.all([
    onNotice.locator("svg").first().boundingBox(),
    onNotice.getByText("The kiosk is on for this venue.").boundingBox(),
  ]);
  expect(Math.abs((mark?.y ?? 0) - (words?.y ?? 100))).toBeLessThanOrEqual(4);
  await expect(page.getByLabel("Unpaid orders per kiosk")).toHaveValue("0");
  await expect(page.getByText("unpaid orders per kiosk must be a whole number from 1 to 99")).toBeVisible();
  await page.getByLabel("Unpaid orders per kiosk").fill("4");
  await page.getByRole("checkbox", { name: "Eat in" }).click();
  await page.getByRole("checkbox", { name: "Take away" }).click();
  await expect(page.getByText("tick at least one order type the kiosk sells")).toBeVisible();
  await page.getByRole("checkbox", { name: "Take away" }).click();
  await shots(page, "kiosk-general");
  await page.getByRole("button", { name: "Save", exact: true }).click();
  await expect.poll(() => venue.setting("kiosk.maxOpenUnpaid")).toBe("4");
  expect(await venue.setting("kiosk.orderTypes")).toBe('["take_away"]');
  expect(await venue.setting("kiosk.enabled")).toBe("true");

  await openLook(page);
  await page.getByLabel("English").fill("Order here, skip the queue");
  await page.getByRole("button", { name: "Save", exact: true }).click();
  await expect.poll(() => venue.setting("kiosk.attractText")).toBe('{"en-US":"Order here, skip the queue"}');

  await page.getByRole("tab", { name: "Menu" }).click();
  await shots(page, "kiosk-menu");
  await page.getByRole("tab", { name: "Payment" }).click();
  await expect(
    page
      .getByText("Taking a card at the kiosk is not part of this version.")
      .or(page.getByText("No card terminal held by a kiosk")),
  ).toBeVisible();
  await shots(page, "kiosk-payment");
  await page.getByRole("tab", { name: "Kiosks" }).click();
  const row = page.locator(`[data-kiosk-row="${kiosk.deviceId}"]`);
  await expect(row).toContainText("Kiosk by the door");
  await expect(row).toContainText("Never");
  await expect(row).toContainText("Connected");
  const second = page.locator(`[data-kiosk-row="${other.deviceId}"]`);
  await second.getByRole("button", { name: "Rename" }).click();
  await second.getByLabel("Kiosk's name").fill("Kiosk by the stairs");
  await second.getByRole("button", { name: "Save the name" }).click();
  await expect(second.getByRole("heading", { name: "Kiosk by the stairs" })).toBeVisible();
  await shots(page, "kiosk-kiosks");
});

test("the floor check names what a skin hides from a guest, once for each part", async ({
  page,
  venue,
  sources,
}) => {
  test.setTimeout(120_000);
  await signIn(page, venue, "owner", "/", sources);
  await expect(page.getByRole("navigation").first()).toBeVisible();
  const findings = await page.evaluate(async () => {
    const skins = await import("/src/parts/kiosk-skin/floor-walk.ts" as string);
    const { defaultLook } = await import("/src/parts/kiosk-skin/look.tsx" as string);
    const scope = '[data-kiosk="screen"][data-skin="tessaron"]';
    const worse = (dark: boolean, css: string) => {
      const look = defaultLook(dark);
      return { ...look, css: `${look.css}\n${css}` };
    };
    const css = [
      `${scope} [data-kiosk="item-price"] { display: none }`,
      `${scope} [data-slot="allergen-chip"] { visibility: hidden }`,
      `${scope} [data-kiosk="confirm"] { height: 40px; min-height: 0 }`,
    ].join("\n");
    return skins.runFloorCheck([worse(false, css), worse(true, css)], defaultLook(false));
  });
  const found = findings.map(({ check, state, part }: Record<string, string>) => `${check} ${state} ${part}`);
  expect(found).toContain("part_hidden category item-price");
  expect(found).toContain("target_small cart confirm");
  expect(found.filter((line: string) => line.startsWith("marks_lost")).length).toBeGreaterThan(0);
  // One finding for each check and part, though both sizes and both themes meet it.
  expect(new Set(found.map((line: string) => line.replace(/ \S+ /, " "))).size).toBe(found.length);
  expect(findings.find(({ part }: Record<string, string>) => part === "item-price")?.measure).toMatch(
    /^(\d+) of \1$/,
  );
});

test("a skin installed on the master reaches a kiosk through the film store, never with the settings", async ({
  page,
  venue,
  pair,
  sources,
}) => {
  test.setTimeout(120_000);
  await venue.configure({ "kiosk.enabled": "true" });
  const kiosk = await pair("kiosk", "Kiosk by the door");
  const large = pack([
    { name: "skin.json", text: manifest({ assets: { idleBackground: "media/idle.png" } }) },
    {
      name: "media/idle.png",
      base64: Buffer.concat([Buffer.from([137, 80, 78, 71]), Buffer.alloc(4 << 20, 9)]).toString("base64"),
    },
  ]);
  await signIn(page, venue, "owner", "/", sources);
  await expect(page.getByRole("navigation").first()).toBeVisible();
  const hash = await page.evaluate(async (bytes) => {
    const skins = await import("/src/domain/kiosk-skin/index.ts" as string);
    const file = Uint8Array.from(atob(bytes), (char) => char.charCodeAt(0));
    const read = await skins.readKioskSkinPackage(file, skins.DEFAULT_KIOSK_SKIN);
    const installed = await skins.installKioskSkin(read, file, null, "venue");
    await skins.wearKioskSkin(installed.hash);
    return installed.hash;
  }, readFileSync(large).toString("base64"));

  await expect.poll(() => kiosk.invoke<string | null>("get_venue_config", { key: "kiosk.skin" })).toBe(hash);
  const [entry] = JSON.parse(
    (await kiosk.invoke<string>("get_venue_config", { key: "kiosk.skins" })) ?? "[]",
  );
  const shas: string[] = entry.files.map(({ sha }: { sha: string }) => sha);
  expect(await kiosk.invoke("kiosk_media_held", { shas })).toEqual([]);
  for (const sha of shas) expect(await kiosk.invoke("kiosk_media_fetch", { sha })).toBe(true);
  expect(await kiosk.invoke("kiosk_media_held", { shas })).toEqual(shas.map((sha) => [sha, (4 << 20) + 4]));

  // A setting saved afterwards sends the settings again, and none of the skin's bytes.
  const cached = await kiosk.invoke("images_total_bytes");
  await venue.configure({ "kiosk.tileSize": "compact" });
  await expect
    .poll(() => kiosk.invoke<string | null>("get_venue_config", { key: "kiosk.tileSize" }))
    .toBe("compact");
  expect(await kiosk.invoke("images_total_bytes")).toEqual(cached);
  expect(
    ((await kiosk.invoke<string>("get_venue_config", { key: "kiosk.skins" })) ?? "").length,
  ).toBeLessThan(4096);
});

test("the idle screen plays the built-in skin's pictures and film, muted and inline", async ({
  page,
  venue,
}) => {
  await venue.configure({
    "kiosk.enabled": "true",
    "kiosk.screensaver": '{"mode":"skin","overlay":"skin","imageSeconds":3}',
  });
  await page.setViewportSize({ width: 540, height: 960 });
  await signIn(page, venue, "owner", "/?kiosk-preview=1&lng=en");
  await expect(page.locator('[data-motion="zoom-in"]')).toBeVisible();
  const film = page.locator("video");
  await expect(film).toHaveCount(1, { timeout: 10_000 });
  for (const [property, value] of [
    ["muted", true],
    ["playsInline", true],
    ["disablePictureInPicture", true],
  ] as const) {
    await expect(film).toHaveJSProperty(property, value);
  }
  await expect
    .poll(() => film.evaluate((video: HTMLVideoElement) => video.currentTime), { timeout: 10_000 })
    .toBeGreaterThan(0.5);
  await expect(page.locator('[data-slot="screensaver-wash"]')).toHaveCSS("opacity", "0.7");
});

/**
 * A film of three pieces as a kiosk fetches them (12 MB of noise, 8 s), made by ffmpeg, so that a fetch can be cut
 * between its pieces.
 */
function largeFilm(): Buffer {
  const out = join(folder, "large.webm");
  const noise = "nullsrc=s=640x360:r=25,geq=lum='random(1)*255':cb=128:cr=128";
  const rate = ["-b:v", "12M", "-minrate", "12M", "-maxrate", "12M", "-bufsize", "1M"];
  execFileSync("ffmpeg", [
    ...["-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", noise, "-t", "8", "-an"],
    ...["-c:v", "libvpx", "-deadline", "realtime", "-cpu-used", "8", ...rate, out],
  ]);
  return readFileSync(out);
}

test("a skin's film reaches both kiosks by range, goes on from where a cut fetch stopped past a master killed meanwhile, plays there to its end and from where it is sought, and goes with the skin", async ({
  page,
  venue,
  pair,
  startHost,
  sources,
}) => {
  test.setTimeout(240_000);
  await venue.configure({
    "kiosk.enabled": "true",
    "kiosk.screensaver": '{"mode":"skin","overlay":"skin","imageSeconds":3}',
  });
  // The first kiosk reaches its master over a line that the test can cut.
  const masterUrl = await openNetwork(venue);
  const line = await Line.to(Number(new URL(masterUrl).port));
  try {
    const first = await startHost();
    await first.invoke("setup_replica", {
      masterUrl: `https://127.0.0.1:${line.port}`,
      code: await pairingCode(venue),
      deviceName: "Kiosk by the door",
      role: "kiosk",
    });
    await linkBecomes(first, "live");
    const last = await pair("kiosk", "Kiosk by the stairs");
    const kiosks = [first, last];
    const film = largeFilm();
    const sha = createHash("sha256").update(film).digest("hex");
    const piece = 4 << 20;
    expect(film.length).toBeGreaterThan(2 * piece);
    const filmed = pack([
      { name: "skin.json", text: manifest({ screensaver: { items: [{ video: "media/film.webm" }] } }) },
      { name: "media/film.webm", base64: film.toString("base64") },
    ]);
    await signIn(page, venue, "owner", "/", sources);
    await expect(page.getByRole("navigation").first()).toBeVisible();
    const skins = "/src/domain/kiosk-skin/index.ts";
    const hash = await page.evaluate(
      async ({ bytes, skins }) => {
        const kiosk = await import(skins);
        const file = Uint8Array.from(atob(bytes), (char) => char.charCodeAt(0));
        const read = await kiosk.readKioskSkinPackage(file, kiosk.DEFAULT_KIOSK_SKIN);
        const installed = await kiosk.installKioskSkin(read, file, null, "venue");
        await kiosk.wearKioskSkin(installed.hash);
        return installed.hash as string;
      },
      { bytes: readFileSync(filmed).toString("base64"), skins },
    );

    const playing = page.locator('video:has(source[src^="blob:"])');
    const partial = join(first.dataDir, "kiosk-media", `${sha}.part`);
    for (const kiosk of kiosks) {
      await expect
        .poll(() => kiosk.invoke<string | null>("get_venue_config", { key: "kiosk.skin" }))
        .toBe(hash);
      // The line drops halfway through the film's second piece, once its page asks for the film.
      if (kiosk === first) line.cutAfter(piece + piece / 2);
      // Until its film is here, a kiosk wears the built-in skin, whose film is the application's own.
      await open(page, kiosk);
      if (kiosk === first) {
        await expect.poll(() => line.isCut, { timeout: 40_000 }).toBe(true);
        // What came whole stays; without its master a kiosk sends guests to the counter.
        await expect.poll(() => existsSync(partial) && statSync(partial).size).toBe(piece);
        await expect(page.locator('[data-kiosk="screen"]')).toHaveAttribute("data-phase", "counter");
        expect(await kiosk.invoke("kiosk_media_held", { shas: [sha] })).toEqual([]);
        // The master goes down for good meanwhile, and comes back.
        await venue.stop("SIGKILL");
        line.mend();
        await venue.start();
      }
      await expect(page.locator('[data-kiosk="idle"]')).toBeVisible({ timeout: 30_000 });
      await expect
        .poll(() => kiosk.invoke("kiosk_media_held", { shas: [sha] }), { timeout: 60_000 })
        .toEqual([[sha, film.length]]);
      if (kiosk === first) {
        // It asked for the rest from where the partial film ended, not for the whole film again: what crossed
        // the line since is the rest of the film and the link's own few words.
        expect(line.carried).toBeGreaterThan(film.length - piece);
        expect(line.carried).toBeLessThan(film.length - piece + (1 << 20));
      }
      await expect(playing).toHaveCount(0);
      // The next refresh puts the skin on; its film comes out of the kiosk's own store.
      await expect(playing).toHaveCount(1, { timeout: 40_000 });
      const duration = await playing.evaluate(
        (video: HTMLVideoElement) =>
          new Promise<number>((resolve) =>
            video.readyState >= 1
              ? resolve(video.duration)
              : video.addEventListener("loadedmetadata", () => resolve(video.duration), { once: true }),
          ),
      );
      expect(duration).toBeGreaterThan(5);
      const sought = await playing.evaluate(
        (video: HTMLVideoElement, at) =>
          new Promise<number>((resolve) => {
            video.addEventListener("seeked", () => resolve(video.currentTime), { once: true });
            video.currentTime = at;
          }),
        duration - 1.5,
      );
      expect(sought).toBeGreaterThan(duration - 2);
      // It plays on from there to its end, and, the only film of the screensaver, from its start again.
      await expect
        .poll(() => playing.evaluate((video: HTMLVideoElement) => video.currentTime), { timeout: 10_000 })
        .toBeLessThan(1);
    }

    // Taken off the master, the skin's film leaves the kiosk at its next refresh.
    await signIn(page, venue, "owner", "/", sources);
    await expect(page.getByRole("navigation").first()).toBeVisible();
    await page.evaluate(
      async ({ hash, skins }) => {
        const kiosk = await import(skins);
        await kiosk.wearKioskSkin(undefined);
        for (let attempt = 0; attempt < 50; attempt += 1) {
          if ((await kiosk.removeKioskSkin(hash)).ok) return;
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        throw new Error("the skin could not be removed");
      },
      { hash, skins },
    );
    await open(page, last);
    await expect
      .poll(() => last.invoke("kiosk_media_held", { shas: [sha] }), { timeout: 40_000 })
      .toEqual([]);
    await expect(playing).toHaveCount(0);
    // And from the other kiosk as soon as its page is up again.
    await open(page, first);
    await expect.poll(() => readdirSync(join(first.dataDir, "kiosk-media")), { timeout: 40_000 }).toEqual([]);
  } finally {
    await line.close();
  }
});
