// The skin a kiosk draws with now: chosen by the everyday setting and the schedule, loaded from this device's
// stores, and the built-in skin whenever anything of it is missing. Of the films, only those of the skin worn and
// of the one loading are held in memory, and of each film only an encoding this device plays.

import { getSetting } from "../settings";
import { DEFAULT_KIOSK_SKIN, DEFAULT_KIOSK_SKIN_CSS, DEFAULT_KIOSK_SKIN_FILES } from "./default-skin";
import { filmStore } from "./film-store";
import { type InstalledSkin, installedSkins, wornHash } from "./installed";
import type { KioskSkin } from "./manifest";
import type { PackageRead } from "./package";
import { type ScheduleMoment, type SkinRule, scheduledSkin, scheduleMoment, skinSchedule } from "./schedule";
import { readKioskStylesheet, renderStylesheet } from "./stylesheet";

export interface WornKioskSkin {
  skin: KioskSkin;
  /** Undefined for the built-in skin. */
  hash: string | undefined;
  /** Each file and film by its package path, as an address the screens can draw. */
  files: ReadonlyMap<string, string>;
  css: string;
  rule: SkinRule | undefined;
  state: "worn" | "missing" | "fetching";
}

export const DEFAULT_WORN_SKIN: WornKioskSkin = {
  skin: DEFAULT_KIOSK_SKIN,
  hash: undefined,
  files: DEFAULT_KIOSK_SKIN_FILES,
  css: renderStylesheet(DEFAULT_KIOSK_SKIN_CSS, DEFAULT_KIOSK_SKIN_FILES),
  rule: undefined,
  state: "worn",
};

/** The content type of a film by its name, as the screens hand it to a video element. */
function filmType(path: string): string {
  return path.endsWith(".webm") ? "video/webm" : "video/mp4";
}

/** Whether this device can play a type; a device without video elements plays nothing. */
function playsType(type: string): boolean {
  if (typeof document === "undefined") return false;
  return document.createElement("video").canPlayType(type) !== "";
}

/** Object addresses of the files and films in memory, by digest. */
const films = new Map<string, string>();
const loading = new Set<string>();
let wornFilms: ReadonlySet<string> = new Set();

/** Lets go of every file and film that is neither worn nor being loaded. */
function releaseFilms() {
  for (const [sha, url] of films) {
    if (wornFilms.has(sha) || loading.has(sha)) continue;
    URL.revokeObjectURL(url);
    films.delete(sha);
  }
}

/** The films in memory now, for the checks that they are let go. */
export function filmsInMemory(): string[] {
  return [...films.keys()];
}

async function readStored(sha: string): Promise<Uint8Array<ArrayBuffer> | undefined> {
  const length = (await filmStore.held([sha])).get(sha);
  return length === undefined ? undefined : filmStore.read(sha, length);
}

/** A stored file or film as an object address, read once while it is worn. */
async function loadStored(sha: string, contentType: string): Promise<string | undefined> {
  const known = films.get(sha);
  if (known) return known;
  const bytes = await readStored(sha);
  if (!bytes) return undefined;
  const url = URL.createObjectURL(new Blob([bytes], { type: contentType }));
  films.set(sha, url);
  return url;
}

/** The films to read: of each screensaver film, the first encoding this device plays. */
function playableFilms(installed: InstalledSkin, plays: (type: string) => boolean) {
  const chosen: InstalledSkin["media"] = [];
  for (const item of installed.manifest.screensaver?.items ?? []) {
    if (!("video" in item)) continue;
    const path = [item.video, item.videoAlt].find(
      (candidate) => candidate !== undefined && plays(filmType(candidate)),
    );
    const film = installed.media.find((entry) => entry.path === path);
    if (film && !chosen.includes(film)) chosen.push(film);
  }
  return chosen;
}

async function loadInstalled(
  installed: InstalledSkin,
  rule: SkinRule | undefined,
  plays: (type: string) => boolean,
): Promise<WornKioskSkin> {
  const fetching: WornKioskSkin = { ...DEFAULT_WORN_SKIN, state: "fetching", rule };
  const sheet = installed.files.find(({ path }) => path === installed.manifest.stylesheet);
  const wanted = [...installed.files.filter((file) => file !== sheet), ...playableFilms(installed, plays)];
  const files = new Map<string, string>();
  for (const { sha } of wanted) loading.add(sha);
  try {
    for (const { path, sha, contentType } of wanted) {
      const url = await loadStored(sha, contentType).catch(() => undefined);
      if (!url) return fetching;
      files.set(path, url);
    }
  } finally {
    for (const { sha } of wanted) loading.delete(sha);
  }
  let text: string | undefined;
  if (sheet) {
    const bytes = await readStored(sheet.sha).catch(() => undefined);
    if (!bytes) return fetching;
    text = new TextDecoder("utf-8", { fatal: false }).decode(bytes);
  }
  wornFilms = new Set(wanted.map(({ sha }) => sha));
  releaseFilms();
  let css = "";
  if (text !== undefined) {
    const read = readKioskStylesheet(text, installed.manifest.id);
    if (read.ok) css = renderStylesheet(read.css, files);
    else console.warn("kiosk skin: the stylesheet is not applied");
  }
  return { skin: installed.manifest, hash: installed.hash, files, css, rule, state: "worn" };
}

export interface WearOptions {
  /** A skin to try, as the preview does; null for the built-in one. */
  tryHash?: string | null;
  /** A moment to pretend. */
  moment?: ScheduleMoment;
  plays?: (type: string) => boolean;
}

/** The skin to draw with now. */
export async function loadWornKioskSkin(options: WearOptions = {}): Promise<WornKioskSkin> {
  const skins = installedSkins();
  let hash: string | undefined;
  let rule: SkinRule | undefined;
  if (options.tryHash !== undefined) hash = options.tryHash ?? undefined;
  else {
    const moment = options.moment ?? (await scheduleMoment());
    const everyday = wornHash();
    if (moment) {
      ({ skin: hash, rule } = scheduledSkin(
        getSetting(skinSchedule),
        everyday,
        skins.map((skin) => skin.hash),
        moment,
      ));
    } else hash = everyday;
  }
  if (hash === undefined) {
    wornFilms = new Set();
    releaseFilms();
    return { ...DEFAULT_WORN_SKIN, rule };
  }
  const installed = skins.find((skin) => skin.hash === hash);
  if (!installed) return { ...DEFAULT_WORN_SKIN, rule, state: "missing" };
  return loadInstalled(installed, rule, options.plays ?? playsType);
}

/**
 * A package that has been read but not stored, drawn with its files as object addresses, as the checks draw it;
 * the caller revokes them once it is done. A data address would hold a picture of 20 MB as a text a third
 * larger again, decoded afresh wherever it is drawn. Its films are left out: the checks draw the screensaver still.
 */
export function wornFromPackage(read: Extract<PackageRead, { ok: true }>): WornKioskSkin {
  const files = new Map<string, string>();
  for (const file of read.files) {
    files.set(file.path, URL.createObjectURL(new Blob([file.bytes], { type: file.contentType })));
  }
  const sheet = read.files.find(({ path }) => path === read.skin.stylesheet);
  const css = sheet ? readKioskStylesheet(new TextDecoder().decode(sheet.bytes), read.skin.id) : undefined;
  return {
    skin: read.skin,
    hash: undefined,
    files,
    css: css?.ok ? renderStylesheet(css.css, files) : "",
    rule: undefined,
    state: "worn",
  };
}
