import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { DEFAULT_KIOSK_SKIN } from "./default-skin";
import { KIOSK_PACKAGE_LIMITS } from "./limits";
import { readKioskSkinPackage } from "./package";

interface Entry {
  name: string;
  text?: string;
  base64?: string;
  zeros?: number;
  stored?: boolean;
  link?: boolean;
  encrypted?: boolean;
}

const folder = mkdtempSync(join(tmpdir(), "skin-package-"));
let written = 0;

/** A package written by Python's zipfile, as a tool outside the application would. */
function pack(entries: Entry[], claim?: number): Uint8Array<ArrayBuffer> {
  const out = join(folder, `p${++written}.tessaronkiosk`);
  execFileSync("python3", [join(__dirname, "../../../../tests/support/skin-package.py")], {
    input: JSON.stringify({ out, entries, claim }),
  });
  return new Uint8Array(readFileSync(out));
}

const b64 = (bytes: number[] | string) =>
  Buffer.from(typeof bytes === "string" ? bytes : Uint8Array.from(bytes)).toString("base64");
const png = b64([137, 80, 78, 71, 13, 10, 26, 10, 1, 2, 3]);
const woff2 = b64("wOF2\u0000\u0001fontbytes");
const webm = b64([26, 69, 223, 163, 1, 2, 3, 4]);
const mp4 = b64("\u0000\u0000\u0000\u0018ftypisom\u0000\u0000");

const manifest = (extra: Record<string, unknown> = {}) =>
  JSON.stringify({ contract: 1, id: "harbour", name: " Harbour ", version: "2", ...extra });

const good: Entry[] = [
  {
    name: "skin.json",
    text: manifest({
      assets: { mark: "media/mark.svg", idleBackground: "media/idle.png" },
      fonts: { body: { family: "Harbour Sans", files: ["fonts/body.woff2"] } },
      stylesheet: "skin.css",
      screensaver: {
        items: [
          { image: "media/idle.png", motion: "drift" },
          { video: "media/film.webm", videoAlt: "media/film.mp4" },
        ],
      },
    }),
  },
  // Kinds come from the bytes: a PNG whose name says SVG is a PNG.
  { name: "media/mark.svg", base64: png },
  { name: "media/idle.png", base64: png, stored: true },
  { name: "media/tile.png", base64: png },
  { name: "fonts/body.woff2", base64: woff2 },
  { name: "media/film.webm", base64: webm },
  { name: "media/film.mp4", base64: mp4 },
  { name: "skin.css", text: '[data-kiosk="item-tile"] { background: url("media/tile.png") }' },
];

const read = (bytes: Uint8Array<ArrayBuffer>, prober?: Parameters<typeof readKioskSkinPackage>[2]) =>
  readKioskSkinPackage(bytes, DEFAULT_KIOSK_SKIN, prober);

// A loaded machine has taken longer than a test's usual five seconds over the first package here (6.9 s, 0.2 s alone).
describe("reading a skin package", { timeout: 60_000 }, () => {
  it("reads a whole package: its files by their bytes, its films with their digests", async () => {
    const answer = await read(pack(good));
    if (!answer.ok) throw new Error(JSON.stringify(answer.refusals));
    expect(answer.skin.name).toBe("Harbour");
    expect(answer.files.map(({ path, contentType }) => [path, contentType])).toEqual([
      ["media/mark.svg", "image/png"],
      ["media/idle.png", "image/png"],
      ["fonts/body.woff2", "font/woff2"],
      ["skin.css", "text/css"],
      ["media/tile.png", "image/png"],
    ]);
    expect(answer.media.map(({ path, sha }) => [path, sha.length])).toEqual([
      ["media/film.webm", 64],
      ["media/film.mp4", 64],
    ]);
    expect(answer.warnings).toEqual([]);
  });

  it("refuses an archive that no skin may be, and keeps nothing of it", async () => {
    const skin = { name: "skin.json", text: manifest() };
    const many = Array.from({ length: 200 }, (_, index) => ({ name: `media/${index}.png`, base64: png }));
    const cases: [string, Entry[], Record<string, unknown>][] = [
      ["201 entries", [skin, ...many], { reason: "too_many_files", max: 200 }],
      ["a step out", [skin, { name: "../x", text: "x" }], { reason: "archive_path_invalid", path: "../x" }],
      ["a capital", [skin, { name: "A/b", text: "x" }], { reason: "archive_path_invalid", path: "A/b" }],
      ["an absolute path", [skin, { name: "/x", text: "x" }], { reason: "archive_path_invalid", path: "/x" }],
      ["a second manifest", [skin, skin], { reason: "archive_path_twice", path: "skin.json" }],
      [
        "a link",
        [skin, { name: "media/up", text: "../../etc/passwd", link: true }],
        { reason: "archive_link" },
      ],
      [
        "an encrypted entry",
        [skin, { name: "media/a.png", base64: png, encrypted: true }],
        { reason: "archive_encrypted" },
      ],
      ["no manifest", [{ name: "media/a.png", base64: png }], { reason: "manifest_missing" }],
      [
        "a broken manifest",
        [{ name: "skin.json", text: "{ contract: 1" }],
        { reason: "manifest_unreadable" },
      ],
      [
        "a manifest too large",
        [{ name: "skin.json", zeros: 1 << 20 }],
        { reason: "file_size", path: "skin.json" },
      ],
    ];
    for (const [what, entries, refusal] of cases) {
      const answer = await read(pack(entries));
      expect(answer.ok ? [] : answer.refusals, what).toEqual([expect.objectContaining(refusal)]);
    }
  });

  it("counts what a zip bomb unpacks to, not what its headers claim, and stops there", async () => {
    const bomb = pack(
      [
        { name: "skin.json", text: manifest() },
        { name: "media/a.png", zeros: 401 << 20 },
      ],
      10,
    );
    expect(bomb.length).toBeLessThan(2 << 20);
    const answer = await read(bomb);
    expect(answer).toEqual({
      ok: false,
      refusals: [expect.objectContaining({ reason: "unpacked_too_large" })],
    });
    // It inflates 400 MiB, which a loaded machine may take longer than a test's usual allowance for.
  });

  it("refuses a package locked with Debian's zip, one too large, and one that is no archive", async () => {
    const plain = join(folder, "locked");
    execFileSync("sh", [
      "-c",
      `mkdir -p ${plain} && cd ${plain} && printf '{}' > skin.json && zip -q -P secret ../locked.zip skin.json`,
    ]);
    const locked = await read(new Uint8Array(readFileSync(join(folder, "locked.zip"))));
    expect(locked.ok ? [] : locked.refusals).toEqual([
      expect.objectContaining({ reason: "archive_encrypted" }),
    ]);
    const huge = {
      size: KIOSK_PACKAGE_LIMITS.fileBytes + 1,
      read: () => Promise.reject(new Error("never read")),
    };
    expect(await readKioskSkinPackage(huge, DEFAULT_KIOSK_SKIN)).toEqual({
      ok: false,
      refusals: [{ reason: "file_too_large", bytes: 314572801, max: 314572800 }],
    });
    expect(await read(new TextEncoder().encode("not a zip"))).toEqual({
      ok: false,
      refusals: [{ reason: "not_an_archive" }],
    });
  });

  it("collects every refusal after the manifest, and only the first of the manifest", async () => {
    const answer = await read(
      pack([
        {
          name: "skin.json",
          text: manifest({
            assets: { mark: "media/font.woff2", idleBackground: "media/gone.png" },
            stylesheet: "skin.css",
            tokens: { light: { "text-muted": "#7A7A7A", surface: "#FFFFFF" } },
          }),
        },
        { name: "media/font.woff2", base64: woff2 },
        { name: "skin.css", text: ".tile { color: red }" },
      ]),
    );
    expect(answer.ok ? [] : answer.refusals.map(({ reason }) => reason)).toEqual([
      "file_kind_image",
      "file_missing",
      "css_selector",
      "contrast",
      "contrast",
      "contrast",
    ]);
    const twice = await read(
      pack([{ name: "skin.json", text: JSON.stringify({ contract: 1, id: "Bad", name: "" }) }]),
    );
    expect(twice).toEqual({ ok: false, refusals: [{ reason: "id_missing" }] });
  });

  it("refuses SVGs that are more than a drawing, and films the device measures too long or too large", async () => {
    const svg = (body: string) =>
      b64(`<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg">${body}</svg>`);
    const pictures: [string, string | undefined][] = [
      ['<circle r="4"/><use href="#a"/>', undefined],
      ["<script>alert(1)</script>", "<script>"],
      ["< foreignObject><div/></foreignObject>", "<foreignObject>"],
      ['<use xlink:href="https://example.test/a.svg#x"/>', "a link that leaves the file (href)"],
      ['<rect fill="url(https://example.test/p)"/>', "url() that leaves the file"],
      ['<rect onload="x()"/>', "an event attribute (on…=)"],
    ];
    for (const [body, found] of pictures) {
      const answer = await read(
        pack([
          { name: "skin.json", text: manifest({ assets: { mark: "m.svg" } }) },
          { name: "m.svg", base64: svg(body) },
        ]),
      );
      expect(answer.ok ? undefined : answer.refusals[0]?.found, body).toBe(found);
    }
    const films = pack([
      {
        name: "skin.json",
        text: manifest({
          screensaver: { items: [{ video: "a.webm" }, { video: "b.mp4" }, { video: "c.mp4" }] },
        }),
      },
      { name: "a.webm", base64: webm },
      { name: "b.mp4", base64: mp4 },
      { name: "c.mp4", base64: b64("\u0000\u0000\u0000\u0018ftypmp42 longer film") },
    ]);
    const facts = new Map([
      ["a", { seconds: 60.2, width: 1080, height: 1920 }],
      ["b", { seconds: 10, width: 1080, height: 2160 }],
    ]);
    const answer = await read(films, async (bytes, type) =>
      facts.get(type === "video/webm" ? "a" : bytes.length === 14 ? "b" : "c"),
    );
    expect(answer.ok ? [] : answer.refusals).toEqual([
      { reason: "video_too_long", path: "a.webm", seconds: 61, max: 60 },
      { reason: "video_frame", path: "b.mp4", width: 1080, height: 2160, max: 1920 },
    ]);
  });

  it("warns of a film it could not measure and of a screensaver that never moves", async () => {
    const answer = await read(
      pack([
        {
          name: "skin.json",
          text: manifest({
            screensaver: { items: [{ image: "a.png" }] },
            assets: { categoryFallback: "b.webm" },
          }),
        },
        { name: "a.png", base64: png },
        { name: "b.webm", base64: webm },
      ]),
      async () => undefined,
    );
    expect(answer.ok ? [] : answer.refusals).toEqual([{ reason: "file_kind_image", path: "b.webm" }]);
    const still = await read(
      pack([
        {
          name: "skin.json",
          text: manifest({ screensaver: { items: [{ image: "a.png" }, { video: "b.webm" }] } }),
        },
        { name: "a.png", base64: png },
        { name: "b.webm", base64: webm },
      ]),
      async () => undefined,
    );
    expect(still.ok && still.warnings).toEqual([{ warning: "video_unread", path: "b.webm" }]);
    const one = await read(
      pack([
        { name: "skin.json", text: manifest({ screensaver: { items: [{ image: "a.png" }] } }) },
        { name: "a.png", base64: png },
      ]),
    );
    expect(one.ok && one.warnings).toEqual([{ warning: "screensaver_still" }]);
  });
});
