// The skins installed in the venue, and storing, wearing and removing one. The list lives in the venue's
// settings; a skin's files and films live in the kiosk film store under their digests, which each kiosk copies
// once by range. Neither rides with the settings nor with the image cache, which every device is sent again
// whenever a setting changes: a large skin would otherwise travel to every device at each save.

import type { InstalledKioskSkin, KioskSkinFile } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";
import { Sha256, sha256HexOfBlob } from "../digest";
import { documentSetting, entry, getSetting, saveSettings, storedText, textEntry } from "../settings";
import { filmStore } from "./film-store";
import { isPackagePath } from "./limits";
import { type KioskSkin, readKioskSkin } from "./manifest";
import type { PackageRead } from "./package";
import { sha256Hex } from "./sniff";

const fileTypes: readonly string[] = [
  "image/png",
  "image/jpeg",
  "image/webp",
  "image/svg+xml",
  "font/woff2",
  "text/css",
];
const filmTypes: readonly string[] = ["video/mp4", "video/webm"];

export interface StoredFile {
  path: string;
  /** The SHA-256 of its bytes, its name in the film store. */
  sha: string;
  contentType: string;
  bytes: number;
}

export type StoredFilm = StoredFile;

export interface InstalledSkin {
  hash: string;
  manifest: KioskSkin;
  files: StoredFile[];
  media: StoredFilm[];
  bytes: number;
  installedAt: string;
  installedBy: string | null;
  source: "venue" | "served";
}

const hashPattern = /^[0-9a-f]{64}$/;

function readFile(file: KioskSkinFile, types: readonly string[]): StoredFile | undefined {
  const { path, sha, contentType, bytes } = file;
  if (!isPackagePath(path) || !types.includes(contentType) || !hashPattern.test(sha)) return undefined;
  return Number.isSafeInteger(bytes) ? { path, sha, contentType, bytes } : undefined;
}

function readEntry(stored: InstalledKioskSkin): InstalledSkin | undefined {
  const { hash, files, media, bytes, installedAt, installedBy, source } = stored;
  if (!hash || !hashPattern.test(hash)) return undefined;
  const manifest = readKioskSkin(stored.manifest);
  if (!manifest.ok || !files || !media) return undefined;
  const storedFiles = files.map((file) => readFile(file, fileTypes));
  const storedFilms = media.map((film) => readFile(film, filmTypes));
  if (storedFiles.includes(undefined) || storedFilms.includes(undefined)) return undefined;
  if (bytes == null || installedAt == null || installedBy === undefined || source == null) return undefined;
  return {
    hash,
    manifest: manifest.value,
    files: storedFiles as StoredFile[],
    media: storedFilms as StoredFilm[],
    bytes,
    installedAt,
    installedBy,
    source,
  };
}

/** The installed list: an entry that does not read whole is left out, and so is a repeated hash. */
export const installedSkinList = documentSetting(venueSettings.kioskSkins, (stored) => {
  const skins: InstalledSkin[] = [];
  for (const candidate of stored) {
    const skin = readEntry(candidate);
    if (skin && !skins.some(({ hash }) => hash === skin.hash)) skins.push(skin);
  }
  return skins;
});

/** The everyday skin's hash, or undefined for the built-in one. */
export function parseWornHash(text: string | undefined): string | undefined {
  const trimmed = text?.trim().toLowerCase() ?? "";
  return hashPattern.test(trimmed) ? trimmed : undefined;
}

export function installedSkins(): InstalledSkin[] {
  return getSetting(installedSkinList);
}

export function wornHash(): string | undefined {
  return parseWornHash(storedText(venueSettings.kioskSkin));
}

/** Everything in the film store that an installed skin names: its files and its films. */
export function namedFilms(skins: readonly InstalledSkin[]): string[] {
  return [...new Set(skins.flatMap(({ files, media }) => [...files, ...media].map(({ sha }) => sha)))];
}

export type SkinAnswer = { ok: true; hash: string } | { ok: false; reason: string };

async function saved(...changes: Parameters<typeof saveSettings>): Promise<boolean> {
  try {
    await saveSettings(...changes);
    return true;
  } catch {
    return false;
  }
}

export function skinsEntry(skins: readonly InstalledSkin[]) {
  return entry(venueSettings.kioskSkins, [...skins]);
}

/** Stores a read package's files and films, then lists it; a half-stored skin is never listed. */
export async function installKioskSkin(
  read: Extract<PackageRead, { ok: true }>,
  packageBytes: Blob | Uint8Array<ArrayBuffer>,
  installedBy: string | null,
  source: "venue" | "served",
): Promise<SkinAnswer> {
  const size = packageBytes instanceof Uint8Array ? packageBytes.length : packageBytes.size;
  // Hashed where it lies, or as a picked file is read: the platform's digest would take a copy of a package of
  // 300 MiB beside the files already read from it.
  const hash =
    packageBytes instanceof Uint8Array
      ? new Sha256().update(packageBytes).hex()
      : await sha256HexOfBlob(packageBytes);
  const stored = [
    ...(await Promise.all(read.files.map(async (file) => ({ ...file, sha: await sha256Hex(file.bytes) })))),
    ...read.media,
  ];
  try {
    const held = await filmStore.held(stored.map(({ sha }) => sha));
    // Two skins that share a file or a film store it once.
    for (const { sha, bytes } of stored) {
      if (held.has(sha)) continue;
      if (!(await filmStore.put(sha, bytes))) return { ok: false, reason: "store_failed" };
      held.set(sha, bytes.length);
    }
  } catch {
    return { ok: false, reason: "store_failed" };
  }
  const entryOf = ({ path, sha, contentType, bytes }: (typeof stored)[number]): StoredFile => ({
    path,
    sha,
    contentType,
    bytes: bytes.length,
  });
  const entry: InstalledSkin = {
    hash,
    manifest: read.skin,
    files: stored.slice(0, read.files.length).map(entryOf),
    media: read.media.map(entryOf),
    bytes: size,
    installedAt: new Date().toISOString(),
    installedBy,
    source,
  };
  const others = installedSkins().filter((skin) => skin.hash !== hash);
  if (!(await saved(skinsEntry([...others, entry])))) return { ok: false, reason: "config_refused" };
  return { ok: true, hash };
}

/** Makes a skin the everyday one; undefined is the built-in skin. */
export async function wearKioskSkin(hash: string | undefined): Promise<SkinAnswer> {
  if (hash !== undefined && !installedSkins().some((skin) => skin.hash === hash)) {
    return { ok: false, reason: "not_installed" };
  }
  if (!(await saved(textEntry(venueSettings.kioskSkin, hash ?? ""))))
    return { ok: false, reason: "config_refused" };
  return { ok: true, hash: hash ?? "" };
}

/** Takes a skin off the list, then lets go of the files and films that no other skin names. */
export async function removeKioskSkin(hash: string): Promise<SkinAnswer> {
  if (wornHash() === hash) return { ok: false, reason: "worn" };
  const skins = installedSkins();
  const removed = skins.find((skin) => skin.hash === hash);
  if (!removed) return { ok: false, reason: "not_installed" };
  const kept = skins.filter((skin) => skin.hash !== hash);
  if (!(await saved(skinsEntry(kept)))) return { ok: false, reason: "config_refused" };
  await filmStore.prune(namedFilms(kept)).catch(() => undefined);
  return { ok: true, hash };
}
