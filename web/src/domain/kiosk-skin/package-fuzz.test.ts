import { zipSync } from "fflate";
import { describe, expect, it } from "vitest";
import english from "@/i18n/locales/en/kiosk-skin.json";
import {
  eachSeed,
  mutateBytes,
  mutateJson,
  mutateText,
  pick,
  type Random,
  within,
} from "../../../../tests/support/mutations";
import { DEFAULT_KIOSK_SKIN } from "./default-skin";
import { readKioskSkinPackage } from "./package";

const png = Uint8Array.of(137, 80, 78, 71, 13, 10, 26, 10, 1, 2, 3);
const svg = new TextEncoder().encode(
  '<svg xmlns="http://www.w3.org/2000/svg"><rect width="4" height="4"/></svg>',
);
const woff2 = new TextEncoder().encode("wOF2\u0000\u0001fontbytes");
const webm = Uint8Array.of(26, 69, 223, 163, 1, 2, 3, 4);

const manifest = {
  contract: 1,
  id: "harbour",
  name: "Harbour",
  version: "2",
  themes: ["light", "dark"],
  tokens: {
    light: { accent: "#0a5c8a", surface: "#ffffff" },
    dark: { accent: "#7cc4ef", surface: "#10161c" },
  },
  radius: "md",
  assets: { mark: "media/mark.svg", idleBackground: "media/idle.png" },
  thumbnail: "media/idle.png",
  fonts: { body: { family: "Harbour Sans", files: ["fonts/body.woff2"] } },
  stylesheet: "skin.css",
  screensaver: {
    items: [
      { image: "media/idle.png", motion: "drift" },
      { video: "media/film.webm", videoAlt: "media/film.webm" },
    ],
  },
};
const stylesheet =
  '[data-kiosk="item-tile"] { background: url("media/tile.png"); border-radius: 4px }\n' +
  '[data-kiosk="screen"][data-phase="idle"] [data-kiosk="idle"]::before { content: ""; opacity: 0.5 }';

function packageOf(skin: unknown, css: string, names: Record<string, string> = {}): Uint8Array<ArrayBuffer> {
  const files: Record<string, Uint8Array> = {
    "skin.json": new TextEncoder().encode(JSON.stringify(skin)),
    "skin.css": new TextEncoder().encode(css),
    "media/mark.svg": svg,
    "media/idle.png": png,
    "media/tile.png": png,
    "fonts/body.woff2": woff2,
    "media/film.webm": webm,
  };
  const renamed = Object.fromEntries(
    Object.entries(files).map(([name, bytes]) => [names[name] ?? name, bytes]),
  );
  return new Uint8Array(zipSync(renamed, { level: 6 }));
}

const sample = packageOf(manifest, stylesheet);
const texts = english.tessaron.kiosk_skin;
const worded = (key: string, words: Record<string, unknown>) =>
  key in words || `${key}_one` in words || `${key}_other` in words;

/** A package as a person might bring it: damaged as bytes, or made from a damaged manifest, stylesheet or name. */
function damagedPackage(random: Random): Uint8Array<ArrayBuffer> {
  switch (pick(random, ["bytes", "manifest", "stylesheet", "name"] as const)) {
    case "bytes":
      return new Uint8Array(mutateBytes(random, sample));
    case "manifest":
      return packageOf(mutateJson(random, manifest), stylesheet);
    case "stylesheet":
      return packageOf(manifest, mutateText(random, stylesheet));
    case "name": {
      const name = pick(random, ["skin.json", "skin.css", "media/idle.png", "fonts/body.woff2"]);
      return packageOf(manifest, stylesheet, { [name]: mutateText(random, name) });
    }
  }
}

describe("a damaged skin package", () => {
  it("reads the undamaged sample", async () => {
    const read = await readKioskSkinPackage(sample, DEFAULT_KIOSK_SKIN);
    expect(read.ok ? [] : read.refusals).toEqual([]);
  });

  it("is read or refused with reasons that the screens can word, never thrown", async () => {
    await eachSeed(
      damagedPackage,
      async (bytes) => {
        const read = await within(readKioskSkinPackage(bytes, DEFAULT_KIOSK_SKIN));
        if (read.ok) return;
        expect(read.refusals.length).toBeGreaterThan(0);
        for (const { reason } of read.refusals) expect(worded(reason, texts.refused), reason).toBe(true);
      },
      (bytes) => Buffer.from(bytes).toString("base64"),
    );
  }, 120_000);
});
