// The skin a kiosk draws with now: chosen by the everyday setting and the schedule, loaded from this device's
// stores, and the built-in skin whenever anything of it is missing. Of the films, only those of the skin worn and
// of the one loading are held in memory, and of each film only an encoding this device plays.

import { unwrap } from "@/native/answer";
import { toBase64 } from "@/native/base64";
import { commands } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";
import { storedText } from "../settings";
import { DEFAULT_KIOSK_SKIN, DEFAULT_KIOSK_SKIN_CSS, DEFAULT_KIOSK_SKIN_FILES } from "./default-skin";
import { filmStore } from "./film-store";
import { type InstalledSkin, installedSkins, kioskSkinFileUrl, wornHash } from "./installed";
import type { KioskSkin } from "./manifest";
import type { PackageRead } from "./package";
import {
  parseSkinSchedule,
  type ScheduleMoment,
  type SkinRule,
  scheduledSkin,
  scheduleMoment,
} from "./schedule";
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
export function filmType(path: string): string {
  return path.endsWith(".webm") ? "video/webm" : "video/mp4";
}

/** Whether this device can play a type; a device without video elements plays nothing. */
export function playsType(type: string): boolean {
  if (typeof document === "undefined") return false;
  return document.createElement("video").canPlayType(type) !== "";
}

/** Object addresses of the films in memory, by digest. */
const films = new Map<string, string>();
const loading = new Set<string>();
let wornFilms: ReadonlySet<string> = new Set();

/** Lets go of every film that is neither worn nor being loaded. */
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

async function loadFilm(sha: string, contentType: string): Promise<string | undefined> {
  const known = films.get(sha);
  if (known) return known;
  const length = (await filmStore.held([sha])).get(sha);
  if (length === undefined) return undefined;
  const bytes = await filmStore.read(sha, length);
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

function decodeDataUrl(url: string): string | undefined {
  const comma = url.indexOf(",");
  if (comma < 0) return undefined;
  try {
    const binary = atob(url.slice(comma + 1));
    return new TextDecoder("utf-8", { fatal: true }).decode(
      Uint8Array.from(binary, (char) => char.charCodeAt(0)),
    );
  } catch {
    return undefined;
  }
}

async function loadInstalled(
  installed: InstalledSkin,
  rule: SkinRule | undefined,
  plays: (type: string) => boolean,
): Promise<WornKioskSkin> {
  const fetching: WornKioskSkin = { ...DEFAULT_WORN_SKIN, state: "fetching", rule };
  const files = new Map<string, string>();
  for (const file of installed.files) {
    const url = await unwrap(commands.imagesGetFull(kioskSkinFileUrl(installed.hash, file.path))).catch(
      () => null,
    );
    if (!url) return fetching;
    files.set(file.path, url);
  }
  const wanted = playableFilms(installed, plays);
  for (const film of wanted) loading.add(film.sha);
  try {
    for (const film of wanted) {
      const url = await loadFilm(film.sha, film.contentType).catch(() => undefined);
      if (!url) return fetching;
      files.set(film.path, url);
    }
  } finally {
    for (const film of wanted) loading.delete(film.sha);
  }
  wornFilms = new Set(wanted.map(({ sha }) => sha));
  releaseFilms();
  let css = "";
  const sheet = installed.manifest.stylesheet;
  const text = sheet === undefined ? undefined : decodeDataUrl(files.get(sheet) ?? "");
  if (sheet !== undefined) {
    const read = text === undefined ? undefined : readKioskStylesheet(text, installed.manifest.id);
    if (read?.ok) css = renderStylesheet(read.css, files);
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
      const rules = parseSkinSchedule(storedText(venueSettings.kioskSkinSchedule));
      ({ skin: hash, rule } = scheduledSkin(
        rules,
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

/** A package that has been read but not stored, drawn with its files as data addresses, as the checks draw it. */
export function wornFromPackage(read: Extract<PackageRead, { ok: true }>): WornKioskSkin {
  const files = new Map<string, string>();
  for (const file of [...read.files, ...read.media]) {
    files.set(file.path, `data:${file.contentType};base64,${toBase64(file.bytes)}`);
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
